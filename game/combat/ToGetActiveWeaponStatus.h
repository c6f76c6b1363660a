#pragma once
// Follows the weapon in the player's hand (on the player object): every frame the
// framework's current weapon name goes into `activeWeaponName`, and the crosshair's enemy
// tracking reach follows it (1.25 m for the knife, none while a grenade is thrown, unlimited
// otherwise). After every draw it writes the weapon's label into the control shell and
// hides the crosshair for the knife, shows it for the rest (the framework's after-set hook).
#include <string>

#include "platform/core/Registry.h"

namespace outpost {

class PlayerEventHandler;
class WeaponHolder;

class ToGetActiveWeaponStatus : public Component {
 public:
  void OnCreate() override;
  void OnUpdate() override;

  std::string activeWeaponName;  // the weapon in hand (state)

  static constexpr ClassInstance<ToGetActiveWeaponStatus> instance{};
  // The player's event handler of the first-person framework, found on this object.
  static constexpr ClassInstance<PlayerEventHandler> eventHandler{};

  // Metres of crosshair tracking for a weapon name; below 0 is unlimited, 0 is none.
  static float CrosshairReach(const std::string& weaponName);
  // The label the control shell shows for a weapon: its display name.
  static std::string WeaponLabel(const std::string& weaponName);
  // The after-set step for a drawn weapon: label and crosshair visibility.
  void AfterWeaponSet(const std::string& weaponName);

  static void Reflect(ClassBuilder<ToGetActiveWeaponStatus>& c);

 private:
  std::string reachApplied_;  // the name whose reach the tracker holds, so a frame does no work when unchanged
};

}  // namespace outpost
