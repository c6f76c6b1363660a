// The death handling in team matches: the other side scores, the kill marker "Score" decides
// whether the player gets the kill, and campaign counters stay untouched.
#include <numeric>

#include "game/enemies/EnemyDeathHandling.h"
#include "platform/ai/TeamMember.h"
#include "platform/audio/AudioSource.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace outpost::test {

namespace {
// The team-match spawner's fields that the death handling reaches by name, until the real
// class is built.
class TeamSpawnerStandIn : public Component {
 public:
  int points = 0, streakPoints = 0, doubleKill = 0, tripleKill = 0, quardoKill = 0, pentaKill = 0;
  std::vector<int> playersPoints = std::vector<int>(5, 0), enemiesPoints = std::vector<int>(5, 0);
  std::vector<Ref<Entity>> enemyList, playerList;
  std::vector<Ref<AudioSource>> audios, playerAudios;
  static void Reflect(ClassBuilder<TeamSpawnerStandIn>& c) {
    c.State("points", &TeamSpawnerStandIn::points);
    c.State("streakPoints", &TeamSpawnerStandIn::streakPoints);
    c.State("doubleKill", &TeamSpawnerStandIn::doubleKill);
    c.State("tripleKill", &TeamSpawnerStandIn::tripleKill);
    c.State("quardoKill", &TeamSpawnerStandIn::quardoKill);
    c.State("pentaKill", &TeamSpawnerStandIn::pentaKill);
    c.State("playersPoints", &TeamSpawnerStandIn::playersPoints);
    c.State("enemiesPoints", &TeamSpawnerStandIn::enemiesPoints);
    c.State("enemyList", &TeamSpawnerStandIn::enemyList);
    c.State("playerList", &TeamSpawnerStandIn::playerList);
    c.Field("audios", &TeamSpawnerStandIn::audios);
    c.Field("playerAudios", &TeamSpawnerStandIn::playerAudios);
  }
};
}  // namespace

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

TEST_F(EnemyTest, TheTeamMatchSpawnerGetsThePlayersKillsStreaksAndItsListsKept) {
  // Under a name of its own: scenes naming the real class never meet the stand-in.
  if (!Registry::Get().Find("TeamSpawnerStandIn")) Registry::Get().Add<TeamSpawnerStandIn>("TeamSpawnerStandIn");
  teamSpawnerClassName = "TeamSpawnerStandIn";
  struct Restore {
    ~Restore() { teamSpawnerClassName = "EnemySpawnerTDM"; }
  } restore;
  Load(3, 1);
  Lpm().totalEnemies = 10;
  Frame();
  Spawner().EnemySpawner();  // two more soldiers
  auto soldiers = Listed();
  ASSERT_EQ(soldiers.size(), 4u);
  soldiers[3]->GetComponent<TeamMember>()->team = 0;  // a companion
  Entity* match = engine->CreateEntity("Match");
  auto* tdm = match->AddComponent<TeamSpawnerStandIn>();
  for (int i = 0; i < 3; ++i) tdm->enemyList.emplace_back(soldiers[static_cast<size_t>(i)]);
  tdm->playerList.emplace_back(soldiers[3]);
  for (int i = 0; i < 7; ++i) {
    Entity* a = engine->CreateEntity("audio" + std::to_string(i), match);
    auto* s = a->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = "room_hint";
    tdm->audios.emplace_back(s);
    Entity* p = engine->CreateEntity("playerAudio" + std::to_string(i), match);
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
  EXPECT_EQ(TeamCounters::enemyPoints, 1);
  EXPECT_EQ(std::accumulate(tdm->enemiesPoints.begin(), tdm->enemiesPoints.end(), 0), 1);
  EXPECT_TRUE(tdm->audios[0]->IsPlaying());
  EXPECT_TRUE(tdm->playerList.empty());
  EXPECT_EQ(TeamCounters::playerPoints, 3);
}

}  // namespace outpost::test
