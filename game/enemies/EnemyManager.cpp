/*
 * Draws a random object from a configured list and logs an empty list once per object path.
 */
#include "game/enemies/EnemyManager.h"

#include "platform/core/Engine.h"

namespace outpost {

Entity* EnemyManager::GetEnemy() {
  if (Enemies.empty()) {
    GetEngine().LogOnce("EnemyManager.Enemies/" + GetEntity()->Path(),
                         "EnemyManager.Enemies: " + GetEntity()->Path() + " has no entries; no enemy picked");
    return nullptr;
  }
  // Can be nullptr for a filled list too, when the entry drawn refers to no object.
  return Enemies[static_cast<size_t>(GetEngine().GetRandom().Range(0, static_cast<int>(Enemies.size())))].get();
}

void EnemyManager::Reflect(ClassBuilder<EnemyManager>& c) {
  c.Field("Enemies", &EnemyManager::Enemies);
  c.Op("GetEnemy", &EnemyManager::GetEnemy);
}

}  // namespace outpost
