#pragma once
// A trigger zone in a level that wakes a group of placed soldiers: when an object tagged
// "Player" enters it, `enemies` is switched on (if it is off) and the zone's object removes
// itself, so it fires once.
#include "platform/core/Registry.h"

namespace outpost {

class LevelEnemySpawningDetector : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;

  Ref<Entity> enemies;  // the group of soldiers to wake

  static void Reflect(ClassBuilder<LevelEnemySpawningDetector>& c);
};

}  // namespace outpost
