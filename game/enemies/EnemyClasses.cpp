#include "game/enemies/EnemyClasses.h"

#include "game/enemies/AIHealth.h"
#include "game/enemies/BossAIScript.h"
#include "game/enemies/BossKick.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyGenerator.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/EnemySpawnerTDM.h"
#include "game/enemies/LevelEnemySpawningDetector.h"
#include "game/enemies/MyCustomID.h"
#include "game/enemies/AnimalCharacterDamage.h"
#include "game/enemies/MyAnimalController.h"
#include "game/enemies/MyEnemySpawner.h"
#include "platform/ai/DamageReceiver.h"
#include "game/enemies/SquadMemberSetter.h"
#include "game/enemies/TDMCombat.h"
#include "platform/core/Registry.h"

namespace outpost {

void RegisterEnemyClasses() {
  auto& r = Registry::Get();
  // Campaign spawning and the soldiers' game parts
  r.Add<MyEnemySpawner>("MyEnemySpawner");
  // Harmless characters: hens and civilians
  r.Add<MyAnimalController>("MyAnimalController");
  r.Add<AnimalCharacterDamage>("AnimalCharacterDamage");
  r.Add<EnemyGenerator>("EnemyGenerator");
  r.Add<LevelEnemySpawningDetector>("LevelEnemySpawningDetector");
  r.Add<AIHealth>("AIHealth");
  r.Add<EnemyController>("EnemyController");
  r.Add<MyCustomID>("MyCustomID");
  r.Add<EnemyManager>("EnemyManager");
  // The boss of its own kind and the barrel it kicks
  r.Add<BossAIScript, DamageReceiver>("BossAIScript");
  r.Add<BossKick>("BossKick");
  // Team matches: the spawner of both sides, the result's statistics, squads for companions
  r.Add<EnemySpawnerTDM>("EnemySpawnerTDM");
  r.Add<TDMCombat>("TDMCombat");
  r.Add<SquadMemberSetter>("SquadMemberSetter");
}

}  // namespace outpost
