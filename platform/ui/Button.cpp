#include "platform/ui/Button.h"

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/input/InputTape.h"

namespace outpost {

bool Button::Press() {
  if (!CanPress()) return false;
  Entity* self = GetEntity();
  // A press by a run or the console goes on the input tape; one the pointer routing makes is
  // there already as the pointer's own events.
  InputTape* tape = InputTape::Of(GetEngine());
  if (tape) tape->NoteWidget(TapeKind::Press, *self);
  InputTape::Nested nested(tape);
  InvokeBindings(GetEngine(), *self, onClick);
  // A listener may add or remove listeners: call the ones present at the press.
  const auto listeners = listeners_;
  for (const auto& l : listeners) l();
  return true;
}

void Button::AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
void Button::RemoveAllListeners() { listeners_.clear(); }

void Button::PointerDown(const PointerEvent&) { pressed = CanPress(); }

void Button::PointerUp(const PointerEvent&, bool over) {
  const bool wasPressed = pressed;
  pressed = false;
  if (wasPressed && over) Press();
}

void Button::Reflect(ClassBuilder<Button>& c) {
  c.Field("onClick", &Button::onClick);
  c.Field("pressedSprite", &Button::pressedSprite);
  c.Field("disabledColor", &Button::disabledColor);
  c.State("pressed", &Button::pressed);
  c.Op("Press", &Button::PressOp);
}

}  // namespace outpost
