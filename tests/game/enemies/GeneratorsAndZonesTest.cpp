// Soldiers from outside the spawner's count: generators by time and by kills, and placed
// groups woken by the player walking into a zone.
#include "platform/ai/SoldierBrain.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterMover.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace outpost::test {

namespace {
// The soldiers spawned at the generators' point (not children of a spawn point).
std::vector<Entity*> Generated(Engine& engine) {
  std::vector<Entity*> out;
  for (SoldierHealth* h : engine.Objects().FindComponents<SoldierHealth>())
    if (h->GetEntity()->Parent() == nullptr && h->GetEntity()->Name() == "EnemySoldier") out.push_back(h->GetEntity());
  return out;
}
}  // namespace

TEST_F(EnemyTest, ATimedGeneratorSoldierIsOutsideTheCountButItsDeathStillCounts) {
  Play(0, 1, 6);
  Get("Generators").SetActive(true);
  Get("Generators/timed").SetActive(true);
  Seconds(3.9);
  EXPECT_TRUE(Generated(*engine).empty());
  Seconds(0.2);
  auto made = Generated(*engine);
  ASSERT_EQ(made.size(), 1u);
  Entity* soldier = made.front();
  EXPECT_NEAR(Distance(soldier->Position(), Get("Generators/point").Position()), 0, 0.3f);
  EXPECT_FLOAT_EQ(Health(soldier).health, 7);
  auto& brain = *soldier->GetComponent<SoldierBrain>();
  EXPECT_EQ(brain.style, SoldierStyle::Berserker) << "AI_ID 2";
  EXPECT_EQ(brain.idleBehaviour, IdleBehaviour::Wander) << "behaviour_ID 3";
  EXPECT_EQ(Spawner().totalEnemiesSpawned, 2);
  EXPECT_EQ(Listed().size(), 2u);

  const int remaining = Lpm().remainingEnemy;
  Kill(soldier);
  EXPECT_EQ(Lpm().remainingEnemy, remaining - 1);
  EXPECT_EQ(Lpm().KilledEnemies, 1);
  EXPECT_EQ(Spawner().totalEnemiesSpawned, 3) << "its death brings the spawner's replacement";
}

TEST_F(EnemyTest, AKillBasedGeneratorFiresOnceWhenTheKillCountIsReached) {
  Play(0, 1, 6);
  Get("Generators").SetActive(true);
  Get("Generators/byKills").SetActive(true);
  Seconds(2);
  EXPECT_TRUE(Generated(*engine).empty());
  Kill(Listed().front());  // KilledEnemies = 1 = spawnCount
  Seconds(0.4);
  EXPECT_TRUE(Generated(*engine).empty()) << "spawnTime 0.5 s after the trigger";
  Seconds(0.2);
  ASSERT_EQ(Generated(*engine).size(), 1u);
  EXPECT_FLOAT_EQ(Health(Generated(*engine).front()).health, 10) << "a generator's default power";
  Lpm().KilledEnemies = 1;  // still at the count on later frames
  Seconds(2);
  EXPECT_EQ(Generated(*engine).size(), 1u);
}

TEST_F(EnemyTest, ThePlayerWalkingIntoTheZoneWakesTheGroupOnce) {
  Play(0, 1, 6);
  Ref<Entity> zone(Find("Detector"));
  // Something else walking through does nothing.
  Entity* stranger = engine->Objects().CreateEntity("Stranger");
  stranger->SetPosition({0, 0, -30});
  stranger->AddComponent<CharacterMover>();
  Frames(2);
  stranger->SetPosition({0, 0, -10});
  stranger->MarkTeleported();
  Frames(3);
  EXPECT_FALSE(Get("Group").ActiveSelf());
  EXPECT_TRUE(zone);

  Entity& player = Get("Player");
  player.SetPosition({0, 0, -10});
  player.MarkTeleported();
  Frames(3);
  EXPECT_TRUE(Get("Group").ActiveSelf());
  EXPECT_FALSE(zone) << "the zone removes itself";
  // A placed soldier's death is counted like any other.
  Frames(2);
  Kill(Find("Group/Placed"));
  EXPECT_EQ(Lpm().KilledEnemies, 1);
  EXPECT_EQ(Store().GetInt("TotalKill"), 1);
}

}  // namespace outpost::test
