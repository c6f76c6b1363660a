/*
 * Spawns one soldier from the level's template lists through a delayed sequence. OnStart launches
 * the sequence directly, or OnUpdate does so on the frame the kill count matches. After its wait
 * the sequence draws a template, spawns it and then sets health, style and idle on the new
 * soldier. A missing manager, template or spawn point ends it with a log line, while a missing
 * component only skips its own step.
 */
#include "game/enemies/EnemyGenerator.h"

#include <string>

#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyDeathHandling.h"
#include "game/level/LevelPlacementManager.h"
#include "platform/ai/SoldierBrain.h"
#include "platform/ai/SoldierHealth.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"

namespace outpost {

// Searches again for as long as the cached reference is empty, so a manager that was not there at
// OnCreate can still be found by OnUpdate or the sequence.
LevelPlacementManager* EnemyGenerator::Lpm() {
  if (!lpm_) lpm_.Reset(LevelPlacementManager::Find(GetEngine()));
  return lpm_.get();
}

void EnemyGenerator::OnCreate() { Lpm(); }

void EnemyGenerator::OnStart() {
  if (!isKillBaseSpawn) StartSequence(SpawnSequence());
}

void EnemyGenerator::OnUpdate() {
  if (!isKillBaseSpawn || isSpawnDone) return;
  LevelPlacementManager* lpm = Lpm();
  // With spawnCount 0 this matches while nobody has been killed yet, so the soldier comes without
  // any kill.
  if (!lpm || lpm->KilledEnemies != spawnCount) return;
  // Set before the sequence starts: the count can stay equal to spawnCount for many frames, and
  // each of them would start another spawn.
  isSpawnDone = true;
  StartSequence(SpawnSequence());
}

Sequence EnemyGenerator::SpawnSequence() {
  co_await Wait(spawnTime);  // game time
  const std::string who = "EnemyGenerator: " + GetEntity()->Path();
  LevelPlacementManager* lpm = Lpm();
  const char* listName = isBoss ? "boss" : "goons";
  if (!lpm || (isBoss ? lpm->boss : lpm->goons).empty()) {
    GetEngine().LogOnce("EnemyGenerator." + std::string(listName) + "/" + GetEntity()->Path(),
                         who + ": LevelPlacementManager." + listName + " is empty" +
                             (lpm ? "" : " (no LevelPlacementManager)") + "; no soldier spawned");
    co_return;
  }
  const auto& list = isBoss ? lpm->boss : lpm->goons;
  // The draw serves as an index, so the upper bound must be exclusive: three templates give 0, 1
  // or 2. The emptiness test above keeps the range from being empty.
  Entity* prefab = list[static_cast<size_t>(GetEngine().GetRandom().Range(0, static_cast<int>(list.size())))].get();
  if (!prefab || !spawnPoint) {
    GetEngine().LogOnce(
        "EnemyGenerator.spawn/" + GetEntity()->Path(),
        who +
            (spawnPoint ? ": a template of LevelPlacementManager." + std::string(listName) + " is empty"
                        : std::string(": spawnPoint is not set")) +
            "; no soldier spawned");
    co_return;
  }
  Entity* soldier = GetEngine().Objects().Spawn(*prefab, spawnPoint->Position(), Quat{});
  if (!soldier) co_return;
  if (auto* health = soldier->GetComponentInChildren<SoldierHealth>(true)) {
    health->health = static_cast<float>(enemyPower);
    if (!soldier->GetComponentInChildren<EnemyController>(true)) {
      // Without the death handling the soldier would never count.
      GetEngine().LogOnce(
          "EnemyGenerator.EnemyController/" + prefab->Name(),
          who + ": template " + prefab->Name() + " has no EnemyController; its death is counted, no gun is dropped");
      health->onDeath = &HandleSoldierDeath;
    }
  } else
    GetEngine().LogOnce("EnemyGenerator.SoldierHealth/" + prefab->Name(),
                         who + ": template " + prefab->Name() + " has no SoldierHealth; its health is not set");
  // A soldier without a brain is still left in the level; only these two settings are skipped.
  if (auto* brain = soldier->GetComponentInChildren<SoldierBrain>(true)) {
    brain->SetStyleId(AI_ID);
    brain->SetIdleId(behaviour_ID);
  } else {
    GetEngine().LogOnce("EnemyGenerator.SoldierBrain/" + prefab->Name(),
                         who + ": template " + prefab->Name() + " has no SoldierBrain; style and idle not set");
  }
}

void EnemyGenerator::Reflect(ClassBuilder<EnemyGenerator>& c) {
  c.Field("enemyPower", &EnemyGenerator::enemyPower);
  c.Field("spawnPoint", &EnemyGenerator::spawnPoint);
  c.Field("AI_ID", &EnemyGenerator::AI_ID);
  c.Field("behaviour_ID", &EnemyGenerator::behaviour_ID);
  c.Field("spawnTime", &EnemyGenerator::spawnTime);
  c.Field("isBoss", &EnemyGenerator::isBoss);
  c.Field("isKillBaseSpawn", &EnemyGenerator::isKillBaseSpawn);
  c.Field("spawnCount", &EnemyGenerator::spawnCount);
  c.State("isSpawnDone", &EnemyGenerator::isSpawnDone);
  c.Op("SpawnSequence", &EnemyGenerator::SpawnSequence);
}

}  // namespace outpost
