#pragma once
// A weapon crate: the player walking into it gets a heavy weapon drawn at random (weapon
// number 6, 7 or 8, through the level's weapon switching) and the rounds of every weapon
// carried back to full, so a long level can be fought to its end; the crate is gone.
#include "platform/core/Registry.h"

namespace outpost {

class SwtichingWeaponsScript;

class LootScript : public Component {
 public:
  static constexpr int kFirstWeapon = 6;  // weapon numbers [6, 9): heavy machine gun, Gatling gun, M249
  static constexpr int kEndWeapon = 9;

  void OnCreate() override;
  void OnTriggerEnter(Collider& other) override;

  Ref<SwtichingWeaponsScript> switchingWeaponsScript;  // the level's weapon switching, found when created (state)

  static void Reflect(ClassBuilder<LootScript>& c);
};

}  // namespace outpost
