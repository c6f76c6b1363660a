#pragma once
// The pause-time weapon panel. While it is shown the game is paused, the soldiers' animation
// and the pain flash are off, and every button whose ownership key holds 1 is unlocked.
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class Button;

class InGameWeaponSwitcherScreenHandler : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  std::vector<Ref<Button>> weaponButtons;  // one per weapon, in the order of weaponNameArray
  std::vector<Ref<Entity>> locks;          // lock picture per button
  std::vector<std::string> weaponsStatus;  // settings key of each button's ownership flag
  std::vector<Ref<Entity>> melee;          // shown in melee levels (mode 2)
  std::vector<Ref<Entity>> nonMelee;       // hidden in melee levels

  static void Reflect(ClassBuilder<InGameWeaponSwitcherScreenHandler>& c);
};

}  // namespace outpost
