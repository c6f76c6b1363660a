#pragma once
// What the autoplay does with the player's kit besides the gun, pressing the buttons a player
// would: a med kit when health runs low, a grenade (a dagger in melee levels) at a group of
// soldiers ahead at throwing distance, the scope with the sniper rifle at long range, and the
// previous weapon of the walk (down to the pistol) when the gun in hand has no round left.
#include <vector>

namespace outpost {

class Engine;
class TeamMember;
class WeaponHolder;

struct KitUse {
  static constexpr float kKitBelow = 45;            // health at which a kit is pressed
  static constexpr float kThrowMin = 6, kThrowMax = 22;  // m: a grenade's distance
  static constexpr float kDaggerMin = 2.5f, kDaggerMax = 9;  // m: a dagger's distance
  static constexpr int kGroup = 2;                  // soldiers close together that earn a grenade
  static constexpr float kGroupRadius = 7;          // m around the first of them
  static constexpr float kScopeFrom = 30;           // m: the sniper rifle zooms from here
  static constexpr double kThrowPause = 4;          // s of game time between two throws
  static constexpr double kSwitchPause = 1;         // s of game time between two weapon presses

  // One frame's look at the kit; call once a frame while a level runs.
  void Step(Engine& engine);

 private:
  // A dry gun in hand: the previous-weapon button, until a gun with rounds is drawn or the
  // walk's first weapon is reached.
  void SwitchFromDryGun(Engine& engine, WeaponHolder& holder, double now);

  double nextThrow_ = 0;
  double nextSwitch_ = 0;
  bool scoped_ = false;
  std::vector<TeamMember*> fighters_;
};

}  // namespace outpost
