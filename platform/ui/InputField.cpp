/*
 * Holds typed text cut to the character limit and reports its changes and the end of editing.
 * SetText and EndEdit run the scene bindings first, then the C++ listeners. OnCreate and
 * SetTextWithoutNotify make the same cut but notify nobody.
 */
#include "platform/ui/InputField.h"

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"

namespace outpost {

void InputField::OnCreate() { text = Limited(std::move(text)); }

std::string InputField::Limited(std::string value) const {
  if (characterLimit <= 0) return value;
  // Count code points, not bytes, so a cut never splits a character.
  size_t count = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(value[i]);
    if ((ch & 0xC0) == 0x80) continue;  // continuation byte
    // With a limit of 2, "aéb" counts a and é, skips the second byte of é and is cut at index 3,
    // before b.
    if (count == static_cast<size_t>(characterLimit)) {
      value.resize(i);
      break;
    }
    ++count;
  }
  return value;
}

void InputField::SetTextWithoutNotify(std::string value) { text = Limited(std::move(value)); }

void InputField::SetText(std::string value) {
  std::string next = Limited(std::move(value));
  // Compared after the cut, so typing past a full limit notifies nobody.
  if (next == text) return;
  text = std::move(next);
  if (Entity* self = GetEntity()) {
    const OpArg arg(text);
    InvokeBindings(GetEngine(), *self, onValueChanged, &arg);
  }
  // Walk a copy, since a listener that adds another could reallocate the vector. Each one is
  // passed the live field, so after a nested SetText the later ones see the newer text.
  const auto listeners = changedListeners_;
  for (const auto& l : listeners) l(text);
}

void InputField::EndEdit() {
  focused = false;
  if (Entity* self = GetEntity()) {
    const OpArg arg(text);
    InvokeBindings(GetEngine(), *self, onEndEdit, &arg);
  }
  const auto listeners = endListeners_;
  for (const auto& l : listeners) l(text);
}

void InputField::AddValueChangedListener(std::function<void(const std::string&)> listener) {
  changedListeners_.push_back(std::move(listener));
}
void InputField::AddEndEditListener(std::function<void(const std::string&)> listener) {
  endListeners_.push_back(std::move(listener));
}

void InputField::PointerUp(const PointerEvent&, bool over) {
  if (over && CanEdit()) focused = true;
}

void InputField::Reflect(ClassBuilder<InputField>& c) {
  c.Field("text", &InputField::text);
  c.Field("placeholder", &InputField::placeholder);
  c.Field("characterLimit", &InputField::characterLimit);
  c.Field("onValueChanged", &InputField::onValueChanged);
  c.Field("onEndEdit", &InputField::onEndEdit);
  c.State("focused", &InputField::focused);
  c.Op("SetText", &InputField::SetText);
  c.Op("EndEdit", &InputField::EndEdit);
}

}  // namespace outpost
