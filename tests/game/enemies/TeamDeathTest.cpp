// The death handling in team matches: the other side scores, the kill marker "Score" decides
// whether the player gets the kill, and campaign counters stay untouched.
#include <numeric>

#include "game/enemies/EnemyDeathHandling.h"
#include "game/enemies/EnemySpawnerTDM.h"
#include "platform/ai/TeamMember.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace outpost::test {


TEST_F(EnemyTest, ATeamMatchDeathScoresTheOtherSideInsteadOfTheLevel) {
  Load(1, 1);
  Lpm().totalEnemies = 4;
  Frame();
  std::vector<int> raised;
  Entity* owner = engine->Objects().CreateEntity("Listener");
  auto* probe = owner->AddComponent<TeamMember>();
  engine->Get<AIHealthEvents>().OnTDMEnemyDeathEvent.Subscribe(probe, [&](int team) { raised.push_back(team); });
  auto soldiers = Listed();
  ASSERT_EQ(soldiers.size(), 2u);
  soldiers[1]->GetComponent<TeamMember>()->team = 0;  // a companion
  const int remaining = Lpm().remainingEnemy;

  Store().SetInt("Score", 1);  // the player's bullet hit an enemy
  Kill(soldiers[0]);
  Kill(soldiers[0]);  // hit again: no second score
  Kill(soldiers[1]);
  EXPECT_EQ(raised, (std::vector<int>{1, 0}));
  EXPECT_EQ(engine->Get<TeamCounters>().playerPoints, 1);
  EXPECT_EQ(engine->Get<TeamCounters>().enemyPoints, 1);
  EXPECT_EQ(Store().GetInt("Score"), 0) << "the kill was credited to the player";
  EXPECT_EQ(Lpm().remainingEnemy, remaining);
  EXPECT_EQ(Lpm().KilledEnemies, 0);
  EXPECT_EQ(Store().GetInt("TotalKill"), 0);
  EXPECT_EQ(Spawner().totalEnemiesSpawned, 2) << "the campaign spawner brings no one";
  EXPECT_FALSE(Health(soldiers[0]).Enabled());
  EXPECT_EQ(soldiers[0]->GetComponent<EnemyController>()->enemyWeapon->Parent(), nullptr);
  engine->Objects().Destroy(owner);
}

TEST_F(EnemyTest, TheTeamMatchSpawnerGetsThePlayersKillsStreaksAndItsListsKept) {
  Load(3, 1);
  Lpm().totalEnemies = 10;
  Frame();
  Spawner().EnemySpawner();  // two more soldiers
  auto soldiers = Listed();
  ASSERT_EQ(soldiers.size(), 4u);
  soldiers[3]->GetComponent<TeamMember>()->team = 0;  // a companion
  Entity* match = engine->Objects().CreateEntity("Match");
  auto* tdm = match->AddComponent<EnemySpawnerTDM>();
  tdm->Target = 100;  // no end while the test kills
  tdm->totalTime = 20;
  tdm->playersPoints.assign(5, 0);
  tdm->enemiesPoints.assign(5, 0);
  for (int i = 0; i < 3; ++i) tdm->enemyList.emplace_back(soldiers[static_cast<size_t>(i)]);
  tdm->playerList.emplace_back(soldiers[3]);
  for (int i = 0; i < 7; ++i) {
    Entity* a = engine->Objects().CreateEntity("audio" + std::to_string(i), match);
    auto* s = a->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = "room_hint";
    tdm->audios.emplace_back(s);
    Entity* p = engine->Objects().CreateEntity("playerAudio" + std::to_string(i), match);
    auto* ps = p->AddComponent<AudioSource>();
    ps->playOnAwake = false;
    ps->clip = "room_hint";
    tdm->playerAudios.emplace_back(ps);
  }
  Frame();

  Store().SetInt("Score", 1);
  Kill(soldiers[0]);  // the player's first kill: audios[1]
  EXPECT_EQ(tdm->points, 1);
  EXPECT_EQ(tdm->streakPoints, 1);
  EXPECT_EQ(tdm->playersPoints[4], 1);
  EXPECT_TRUE(tdm->audios[1]->IsPlaying());
  EXPECT_EQ(tdm->enemyList.size(), 2u);
  EXPECT_TRUE(Logged("Removed"));

  Store().SetInt("Score", 1);
  Kill(soldiers[1]);  // the second in a row: a double kill, playerAudios[1]
  EXPECT_EQ(tdm->doubleKill, 1);
  EXPECT_EQ(tdm->playersPoints[4], 2);
  EXPECT_TRUE(tdm->playerAudios[1]->IsPlaying());

  Kill(soldiers[2]);  // "Score" is 0: a companion's kill
  EXPECT_EQ(tdm->points, 2);
  EXPECT_EQ(tdm->playersPoints[4], 2);
  EXPECT_EQ(std::accumulate(tdm->playersPoints.begin(), tdm->playersPoints.begin() + 4, 0), 1);
  EXPECT_TRUE(tdm->enemyList.empty());

  Kill(soldiers[3]);  // a companion dies: the enemy side scores, audios[0]
  EXPECT_EQ(engine->Get<TeamCounters>().enemyPoints, 1);
  EXPECT_EQ(std::accumulate(tdm->enemiesPoints.begin(), tdm->enemiesPoints.end(), 0), 1);
  EXPECT_TRUE(tdm->audios[0]->IsPlaying());
  EXPECT_TRUE(tdm->playerList.empty());
  EXPECT_EQ(engine->Get<TeamCounters>().playerPoints, 3);
}

}  // namespace outpost::test
