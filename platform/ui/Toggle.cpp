/*
 * Flips an on/off state and tells bindings, then listeners. A release over the widget goes through
 * Press, which checks that it is interactable; SetIsOn does not check, so code can switch a
 * disabled toggle.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"

namespace outpost {

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  isOn = on;
  if (Entity* self = GetEntity()) {
    const OpArg arg(isOn);
    InvokeBindings(GetEngine(), *self, onValueChanged, &arg);
  }
  // Copied so that a listener can add another without upsetting this loop.
  const auto listeners = listeners_;
  for (const auto& l : listeners) l(isOn);
}

bool Toggle::Press() {
  if (!IsInteractable()) return false;
  SetIsOn(!isOn);
  return true;
}

void Toggle::AddListener(std::function<void(bool)> listener) { listeners_.push_back(std::move(listener)); }

void Toggle::PointerUp(const PointerEvent&, bool over) {
  if (over) Press();
}

void Toggle::Reflect(ClassBuilder<Toggle>& c) {
  c.Field("isOn", &Toggle::isOn);
  c.Field("onValueChanged", &Toggle::onValueChanged);
  c.Op("SetIsOn", &Toggle::SetIsOn);
  c.Op("Press", &Toggle::PressOp);
}

}  // namespace outpost
