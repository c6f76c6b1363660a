// Level data that does not fit: each fault is logged once and its step skipped, and the level
// goes on.
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace outpost::test {

// Spoils one piece of a loaded level's data and then lets the spawner run into the gap. The order
// Load, damage, Frame matters, because the first frame spawns the first batch from that data. The
// spawner itself is the exception: it is removed after the first batch, so that a soldier is there
// to die. Log counts are checked together with the spawner's list or the kill counters, which
// shows that the level carried on.
TEST_F(EnemyTest, DataThatDoesNotFitIsLoggedOnceAndSkipped) {
  struct Case {
    const char* name;
    std::function<void(LevelPlacementManager&, MyEnemySpawner&, Scene&)>
        damage;  // spoils the data before the first frame
    // Intact data would list 2 here, the first batch of level 1.
    int listedAtStart;
    const char* logged;
  } cases[] = {
      {"table shorter than the level",
       [](LevelPlacementManager& lpm, MyEnemySpawner&, Scene&) { lpm.enemyToSpawnAtFirst.resize(0); }, 0,
       "LevelPlacementManager.enemyToSpawnAtFirst has no entry for level 1"},
      {"fewer spawn points than the batch",
       [](LevelPlacementManager&, MyEnemySpawner& s, Scene&) { s.spawnPoints.resize(1); }, 1,
       "MyEnemySpawner.spawnPoints: no point 1"},
      {"no soldier templates", [](LevelPlacementManager& lpm, MyEnemySpawner&, Scene&) { lpm.goons.clear(); }, 0,
       "LevelPlacementManager.goons is empty"},
      {"template without a health component",
       [](LevelPlacementManager& lpm, MyEnemySpawner&, Scene& scene) {
         lpm.goons = {Ref<Entity>(scene.FindTemplate("Scarecrow"))};
       },
       0, "template Scarecrow has no SoldierHealth"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logMark = DebugLog().Lines().size();
    Load(0, 1);
    c.damage(Lpm(), Spawner(), *engine->Scenes().ActiveScene());
    Lpm().totalEnemies = 4;
    Frame();
    EXPECT_EQ(Listed().size(), static_cast<size_t>(c.listedAtStart));
    EXPECT_EQ(LoggedCount(c.logged), 1);
    // The level runs on; further deaths of what is there and more frames add no new lines.
    for (Entity* s : Listed()) Kill(s);
    Frames(3);
    EXPECT_EQ(LoggedCount(c.logged), 1);
  }
}

TEST_F(EnemyTest, ATemplateWithoutTheGamesPartsStillCountsItsDeath) {
  Load(0, 1);
  Lpm().goons = {Ref<Entity>(engine->Scenes().ActiveScene()->FindTemplate("Unmanaged"))};
  Lpm().totalEnemies = 3;
  Frame();
  ASSERT_EQ(Listed().size(), 2u);
  EXPECT_EQ(LoggedCount("has no EnemyController"), 1);
  EXPECT_EQ(LoggedCount("has no MyCustomID"), 1);
  Entity* s = Listed().front();
  // Goes straight to the health component instead of through a hit zone; 5 is more than the 3 the
  // spawner gives a soldier.
  Health(s).Damage(5);
  EXPECT_EQ(Lpm().KilledEnemies, 1);
  EXPECT_EQ(Store().GetInt("TotalKill"), 1);
  // 2 in the first batch plus 1 replacement.
  EXPECT_EQ(Spawner().totalEnemiesSpawned, 3);
  EXPECT_FALSE(Health(s).Enabled());
}

TEST_F(EnemyTest, ABossWithoutATemplateAtTheDirectorsChoiceComesAsAnOrdinarySoldier) {
  Load(0, 2);  // one boss among 3
  Lpm().boss.clear();
  Lpm().totalEnemies = 3;
  Frame();
  // The first batch of 2 used up the ordinary soldiers (3 in total less 1 boss), so this kill
  // calls for the boss.
  Kill(Listed().front());
  EXPECT_EQ(LoggedCount("LevelPlacementManager.boss has no template at spawnPicker 0"), 1);
  EXPECT_EQ(Spawner().totalEnemiesSpawned, 3);
  ASSERT_EQ(Listed().size(), 2u);
  EXPECT_FALSE(Listed().back()->GetComponent<MyCustomID>()->isBoss);
  for (Entity* s : Listed()) Kill(s);
  EXPECT_EQ(Lpm().remainingEnemy, 0) << "the level can still be won";
}

TEST_F(EnemyTest, ADeathInALevelWithoutASpawnerIsCountedByTheLevel) {
  Load(0, 1);
  Lpm().totalEnemies = 3;
  Frame();
  // Taken before the spawner goes, because Listed() reads the spawner's list. The soldier hangs
  // under a spawn point, not under the spawner, and so outlives it.
  Entity* s = Listed().front();
  engine->Objects().Destroy(&Get("Spawner"));
  Frame();
  Kill(s);
  EXPECT_EQ(LoggedCount("the level has no MyEnemySpawner"), 1);
  EXPECT_EQ(Lpm().KilledEnemies, 1);
  EXPECT_EQ(Store().GetInt("TotalKill"), 1);
}

}  // namespace outpost::test
