#pragma once
// A campaign level as the soldiers' side sees it: tests/data/scenes/enemies_level.json (floor,
// a LevelPlacementManager with short tables and the two soldier templates, a MyEnemySpawner
// with six spawn points and seven player points, generators, a wake-up zone) on a headless
// seeded engine. The selection arrives as the menu leaves it; tests may change the level's
// tables and total before its first frame, then hit soldiers through their hit boxes, run
// game time and read counters, lists and stored values.
#include <string>
#include <vector>

#include "game/core/MainMenuMemory.h"
#include "game/core/UserStatsHolder.h"
#include "game/enemies/AIHealthEvents.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/MyCustomID.h"
#include "game/enemies/MyEnemySpawner.h"
#include "game/frontend/MainMenuManager.h"
#include "game/level/LevelPlacementManager.h"
#include "game/core/TeamCounters.h"
#include "platform/ai/SoldierHealth.h"
#include "platform/ai/SoldierHitBox.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "tests/game/GameSceneTest.h"

namespace outpost::test {

class EnemyTest : public GameSceneTest {
 protected:
  static constexpr float kBodyHit = 2;    // the player's campaign bullet on a body zone
  static constexpr float kHeadHit = 100;  // ... and on a head

  void SetUp() override {
    GameSceneTest::SetUp();
    MakeContentFolder("enemies", {"enemies_level"});
    AddScene(TestScene("enemies_level"));
    StartEngine();
  }
  void TearDown() override {
    GameSceneTest::TearDown();
  }


  // The selection as the menu leaves it (the level list's last choice is `listLevel`, 0 =
  // the same level), and the level scene loaded; its first frame has not run yet.
  void Load(int mode, int level, int listLevel = 0) {
    if (!UserStatsHolder::Instance.IsLive(*engine)) {
      Entity* holder = engine->Objects().CreateEntity("MenuHolder");
      holder->SetTag("MainDataHolder");
      holder->AddComponent<UserStatsHolder>();
    }
    UserStatsHolder* h = UserStatsHolder::Instance.Last(*engine);
    h->modeID = mode;
    h->selectedLevelID = level;
    h->selectedEnvID = 1;
    engine->Get<MainMenuMemory>().lastID = listLevel ? listLevel : level;
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("enemies_level")) << engine->Scenes().LastLoadError();
  }
  // Load, fix the level's total, and run the first frame (the spawner's start).
  void Play(int mode, int level, int total = 4) {
    Load(mode, level);
    Lpm().totalEnemies = total;
    Frame();
  }

  LevelPlacementManager& Lpm() { return *Get("LevelPlacementManager").GetComponent<LevelPlacementManager>(); }
  MyEnemySpawner& Spawner() { return *Get("Spawner").GetComponent<MyEnemySpawner>(); }

  // The live soldiers of the spawner's list, in order.
  std::vector<Entity*> Listed() {
    std::vector<Entity*> out;
    for (auto& e : Spawner().enemies)
      if (e) out.push_back(e.get());
    return out;
  }
  static SoldierHealth& Health(Entity* soldier) { return *soldier->GetComponent<SoldierHealth>(); }
  // A hit as the player's bullet delivers it: the "Damage" message on a hit zone.
  void Hit(Entity* soldier, const char* zone, float damage) {
    ASSERT_TRUE(engine->Objects().SendMessage(soldier->FindChild(zone), "Damage", OpArg(damage))) << zone;
  }
  void Kill(Entity* soldier) { Hit(soldier, "Head", kHeadHit); }
};

}  // namespace outpost::test
