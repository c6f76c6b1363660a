/*
 * Contact with the player switches the group on and then uses up the zone, whether or not there
 * was a group to wake.
 */
#include "game/enemies/LevelEnemySpawningDetector.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace outpost {

void LevelEnemySpawningDetector::OnTriggerEnter(Collider& other) {
  Entity* e = other.GetEntity();
  if (!e || !e->CompareTag("Player")) return;
  if (Entity* group = enemies.get()) {
    if (!group->ActiveSelf()) group->SetActive(true);
  } else {
    LogLine("LevelEnemySpawningDetector.enemies: " + GetEntity()->Path() + " names no group; nothing woken");
  }
  // Runs after the logged case too, so a zone without a group reports once and is gone.
  GetEngine().Objects().Destroy(GetEntity());
}

void LevelEnemySpawningDetector::Reflect(ClassBuilder<LevelEnemySpawningDetector>& c) {
  c.Field("enemies", &LevelEnemySpawningDetector::enemies);
}

}  // namespace outpost
