// The death handling in team matches: the other side scores, the kill marker "Score" decides
// whether the player gets the kill, and campaign counters stay untouched.
#include "platform/ai/TeamMember.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace outpost::test {

TEST_F(EnemyTest, ATeamMatchDeathScoresTheOtherSideInsteadOfTheLevel) {
  Load(1, 1);
  Lpm().totalEnemies = 4;
  Frame();
  std::vector<int> raised;
  Entity* owner = engine->CreateEntity("Listener");
  auto* probe = owner->AddComponent<TeamMember>();
  AIHealthEvents::OnTDMEnemyDeathEvent.Subscribe(probe, [&](int team) { raised.push_back(team); });
  auto soldiers = Listed();
  ASSERT_EQ(soldiers.size(), 2u);
  soldiers[1]->GetComponent<TeamMember>()->team = 0;  // a companion
  const int remaining = Lpm().remainingEnemy;

  Store().SetInt("Score", 1);  // the player's bullet hit an enemy
  Kill(soldiers[0]);
  Kill(soldiers[0]);  // hit again: no second score
  Kill(soldiers[1]);
  EXPECT_EQ(raised, (std::vector<int>{1, 0}));
  EXPECT_EQ(TeamCounters::playerPoints, 1);
  EXPECT_EQ(TeamCounters::enemyPoints, 1);
  EXPECT_EQ(Store().GetInt("Score"), 0) << "the kill was credited to the player";
  EXPECT_EQ(Lpm().remainingEnemy, remaining);
  EXPECT_EQ(Lpm().KilledEnemies, 0);
  EXPECT_EQ(Store().GetInt("TotalKill"), 0);
  EXPECT_EQ(Spawner().totalEnemiesSpawned, 2) << "the campaign spawner brings no one";
  EXPECT_FALSE(Health(soldiers[0]).Enabled());
  EXPECT_EQ(soldiers[0]->GetComponent<EnemyController>()->enemyWeapon->Parent(), nullptr);
  engine->Destroy(owner);
}

}  // namespace outpost::test
