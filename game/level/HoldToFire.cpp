/*
 * Compares the stored fire choice with the way the buttons are set up and switches their
 * components only when the two differ. While a button is held and the weapon in hand is not
 * automatic, it then turns the steady hold into one trigger pull per frame.
 */
#include "game/level/HoldToFire.h"

#include "game/core/AccessibilitySettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/fps/FpsInput.h"
#include "platform/fps/WeaponDefinition.h"
#include "platform/fps/WeaponHolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/HoldButton.h"

namespace outpost {

void HoldToFire::Apply(bool hold) {
  applied = hold ? 1 : 0;
  for (size_t i = 0; i < buttons.size(); ++i) {
    Entity* b = buttons[i].get();
    if (!b) continue;
    auto* tap = b->GetComponent<Button>();
    auto* held = b->GetComponent<HoldButton>();
    if (!tap || !held) {
      // The index in the key gives each faulty entry its own single message; the other buttons are
      // still switched.
      GetEngine().LogOnce("HoldToFire.buttons/" + std::to_string(i),
                          "HoldToFire.buttons: [" + std::to_string(i) + "] " + b->Path() +
                              " needs a Button and a HoldButton; it keeps its own way");
      continue;
    }
    // Disabling the hold lets go of a trigger held through it.
    tap->SetEnabled(!hold);
    held->SetEnabled(hold);
  }
}

void HoldToFire::OnUpdate() {
  const bool hold = HoldToFireOn(GetEngine());
  // applied starts at -1, which matches neither 0 nor 1, so the first update sets the buttons up.
  if (applied != (hold ? 1 : 0)) Apply(hold);
  if (!hold || !input || !weapons || !input->TriggerHeld()) return;
  const WeaponDefinition* def = weapons->CurrentDefinition();
  if (!def || def->automatic) return;
  bool holding = false;
  for (const auto& b : buttons)
    if (auto* h = b ? b->GetComponent<HoldButton>() : nullptr) holding |= h->held;
  // A new pull each frame; the weapon fires as often as its fire rate lets it.
  if (holding) {
    // The release has to come first: a press counts as a new pull only after the trigger was let
    // go.
    input->FireRelease();
    input->FirePress();
  }
}

void HoldToFire::Reflect(ClassBuilder<HoldToFire>& c) {
  c.Field("buttons", &HoldToFire::buttons);
  c.Field("input", &HoldToFire::input);
  c.Field("weapons", &HoldToFire::weapons);
  c.State("applied", &HoldToFire::applied);
}

}  // namespace outpost
