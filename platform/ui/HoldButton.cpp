/*
 * Turns a hold into paired onDown and onUp calls, with `held` as the guard that both ends test and
 * change before any binding runs.
 */
#include "platform/ui/HoldButton.h"

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/input/InputTape.h"

namespace outpost {

bool HoldButton::Hold() {
  if (held || !IsInteractable()) return false;
  // Set before the bindings run, so a binding that disables this button still brings on its onUp.
  held = true;
  InputTape* tape = InputTape::Of(GetEngine());
  if (tape) tape->NoteWidget(TapeKind::HoldDown, *GetEntity());
  InputTape::Nested nested(tape);
  InvokeBindings(GetEngine(), *GetEntity(), onDown);
  return true;
}

void HoldButton::Release() {
  // Interactability is not tested here, since a hold must end even after the button was disabled.
  if (!held) return;
  held = false;
  Entity* self = GetEntity();
  if (!self) return;
  InputTape* tape = InputTape::Of(GetEngine());
  if (tape) tape->NoteWidget(TapeKind::HoldUp, *self);
  InputTape::Nested nested(tape);
  InvokeBindings(GetEngine(), *self, onUp);
}

void HoldButton::Reflect(ClassBuilder<HoldButton>& c) {
  c.Field("onDown", &HoldButton::onDown);
  c.Field("onUp", &HoldButton::onUp);
  c.State("held", &HoldButton::held);
  c.Op("Down", &HoldButton::DownOp);
  c.Op("Up", &HoldButton::Release);
}

}  // namespace outpost
