#pragma once
// Adds one soldier to a level, apart from the spawner's count: `spawnTime` seconds after the
// level starts, or after the level's kill count reaches `spawnCount` (once). The soldier
// takes the level's templates (the boss templates when `isBoss`), its health, fighting style
// and idle behaviour from here; its death is counted like any other.
#include "platform/core/Registry.h"

namespace outpost {

class LevelPlacementManager;

class EnemyGenerator : public Component {
 public:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  int enemyPower = 10;           // health of the soldier
  Ref<Entity> spawnPoint;        // where it appears (position only)
  int AI_ID = 1;                 // 1 tactical, any other value berserker
  int behaviour_ID = 1;          // idle: 1 search, 3 wander, any other value patrol
  float spawnTime = 0;           // s of game time between the trigger and the spawn
  bool isBoss = false;           // draw from the boss templates
  bool isKillBaseSpawn = false;  // triggered by the kill count instead of the level start
  int spawnCount = 0;            // the kill count that triggers it

  Sequence SpawnSequence();

  static void Reflect(ClassBuilder<EnemyGenerator>& c);

 private:
  LevelPlacementManager* Lpm();

  bool isSpawnDone = false;  // a kill-based generator has fired
  Ref<LevelPlacementManager> lpm_;
};

}  // namespace outpost
