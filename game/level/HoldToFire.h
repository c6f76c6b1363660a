#pragma once
// The FIRE buttons' two ways, chosen in the menu's accessibility settings ("a11yHoldFire"):
// tap fire pulls the trigger once per tap (the button's click), hold fire keeps it pulled
// while a finger stays on the button, so no one has to tap fast: an automatic weapon fires on
// and a weapon that fires once per pull is pulled again as soon as it can fire. Each FIRE
// button carries a Button for tapping and a disabled HoldButton for holding; the stored choice
// enables one of them, read every frame, so a change takes effect at once.
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class Entity;
class FpsInput;
class WeaponHolder;

class HoldToFire : public Component {
 public:
  void OnUpdate() override;

  std::vector<Ref<Entity>> buttons;  // the FIRE buttons
  Ref<FpsInput> input;               // the player's trigger
  Ref<WeaponHolder> weapons;         // the weapon in hand (fires once per pull or not)

  int applied = -1;  // the way the buttons are set up now: 0 tap, 1 hold, -1 not yet (state)

  static void Reflect(ClassBuilder<HoldToFire>& c);

 private:
  void Apply(bool hold);
};

}  // namespace outpost
