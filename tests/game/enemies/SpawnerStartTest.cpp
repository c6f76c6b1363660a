// The spawner's start: where the player starts, the hint message, melee's knife, free mode's
// five soldiers and one per kill.
#include <set>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/ui/Text.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace outpost::test {

namespace {
// The player point the player stands on, or -1.
int PlayerPointOf(Entity& player, Engine& engine) {
  Scene* s = engine.Scenes().ActiveScene();
  // Looks the points up in the scene, not in the spawner's list, so shortening that list does not
  // change the answer.
  for (int i = 0; i < 7; ++i)
    if (Distance(player.Position(), s->FindPath("PlayerPoints/q" + std::to_string(i))->Position()) < 0.01f) return i;
  return -1;
}
}  // namespace

TEST_F(EnemyTest, LevelsUpToTenStartThePlayerAtOneOfTheFirstFivePoints) {
  struct Case {
    int level;
    int lowest, highest;  // player points that may be drawn
  } cases[] = {{1, 0, 4}, {10, 0, 4}, {11, 0, 6}};
  for (const Case& c : cases) {
    std::set<int> seen;
    // The list level stays 1, so the first batch has the same size in the three cases while the
    // selected level decides the range of player points.
    Load(0, c.level, 1);
    Frame();
    // Each spawning step places the player again.
    for (int run = 0; run < 40; ++run) {
      // Run 0 checks the placement made by the spawner's own start; the later runs repeat the step
      // by hand.
      if (run > 0) Spawner().EnemySpawner();
      const int k = PlayerPointOf(Get("Player"), *engine);
      ASSERT_GE(k, c.lowest) << "level " << c.level << " run " << run;
      ASSERT_LE(k, c.highest) << "level " << c.level << " run " << run;
      seen.insert(k);
    }
    // With even draws, 40 runs miss one given point out of 5 about once in 7500 times, and one out
    // of 7 about once in 480.
    EXPECT_EQ(*seen.rbegin(), c.highest) << "level " << c.level << ": the last point is drawn too";
  }
}

TEST_F(EnemyTest, FewerThanFivePlayerPointsLeaveThePlayerWhereItIsForADrawBeyondThem) {
  int moved = 0, stayed = 0;
  Load(0, 1);
  // Level 1 draws from 0 to 4, so draws 3 and 4 now have no point.
  Spawner().playerPoints.resize(3);
  Frame();
  for (int run = 0; run < 30; ++run) {
    Entity& player = Get("Player");
    // Puts the player back off the points, so that a match below can come only from this run's
    // draw.
    player.SetPosition({0, 0, -40});
    Spawner().EnemySpawner();
    if (PlayerPointOf(player, *engine) >= 0)
      ++moved;
    else
      ++stayed;
  }
  EXPECT_GT(moved, 0);
  EXPECT_GT(stayed, 0);
  EXPECT_TRUE(Logged("MyEnemySpawner.playerPoints: no point"));
  // Two indices are missing, 3 and 4, hence at most 2 lines however often they are drawn.
  EXPECT_LE(LoggedCount("MyEnemySpawner.playerPoints: no point"), 2) << "once per missing point";
}

TEST_F(EnemyTest, TheHintShowsTenSecondsInForThreePointEightSeconds) {
  Play(0, 1, 6);
  auto& label = *Get("Canvas/hint/text").GetComponent<Text>();
  auto& room = *Get("Spawner/room").GetComponent<AudioSource>();
  Seconds(9.9);
  EXPECT_FALSE(Get("Canvas/hint").ActiveSelf());
  Seconds(0.2);
  EXPECT_TRUE(Get("Canvas/hint").ActiveSelf());
  EXPECT_TRUE(label.text == "Clear the street" || label.text == "Watch the rooftops") << label.text;
  EXPECT_TRUE(room.IsPlaying());
  // 13.7 s after the start, just before the hint ends at 10 + 3.8 = 13.8 s; the next step goes to
  // 14.0 s.
  Seconds(3.6);
  EXPECT_TRUE(Get("Canvas/hint").ActiveSelf());
  Seconds(0.3);
  EXPECT_FALSE(Get("Canvas/hint").ActiveSelf());
  EXPECT_EQ(label.text, "");
}

TEST_F(EnemyTest, MeleeLevelsEnableTheLevelControllerAndHandTheKnife) {
  Load(2, 1);
  // Switched off first, so that finding it enabled after the frame proves the spawner's start did
  // it.
  Lpm().SetEnabled(false);
  UserStatsHolder::Instance.Last(*engine)->WeaponEquipedlID = 3;
  Frame();
  EXPECT_TRUE(Lpm().Enabled());
  EXPECT_EQ(UserStatsHolder::Instance.Last(*engine)->WeaponEquipedlID, 10);
  EXPECT_EQ(Listed().size(), 2u);
  Kill(Listed().front());
  EXPECT_EQ(Store().GetInt("TotalKill"), 1) << "melee kills count for life";
  EXPECT_EQ(Spawner().totalEnemiesSpawned, 3);
}

TEST_F(EnemyTest, FreeModeKeepsFiveSoldiersAndAddsOnePerKill) {
  Play(4, 1);
  // The total of 4 that Play sets has no effect here.
  EXPECT_EQ(Spawner().totalEnemies, 5);
  EXPECT_TRUE(Spawner().enemiess);
  auto soldiers = Listed();
  ASSERT_EQ(soldiers.size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(soldiers[i]->Parent(), Find("SpawnPoints/p" + std::to_string(i)));
  const Vec3 player = Get("Player").Position();
  EXPECT_EQ(player.z, -40) << "free mode does not move the player";
  Seconds(11);
  EXPECT_FALSE(Get("Canvas/hint").ActiveSelf()) << "free mode shows no hint";

  // Seven kills take the spawn count to 12, well past totalEnemies of 5, which shows that the
  // total does not limit free mode.
  for (int kill = 1; kill <= 7; ++kill) {
    Kill(Listed().front());
    EXPECT_EQ(Lpm().KilledEnemies, kill);
    EXPECT_EQ(Spawner().totalEnemiesSpawned, 5 + kill);
    EXPECT_EQ(Listed().size(), 5u);
  }
  EXPECT_EQ(Store().GetInt("TotalKill"), 0) << "free mode does not count lifetime kills";
  EXPECT_FALSE(Logged("Limit Exceeded"));
  // The counter's text is read after one more frame, whereas the counts above change within the
  // kill itself.
  Frame();
  EXPECT_EQ(Get("Canvas/killCounter").GetComponent<Text>()->text, "7");
}

}  // namespace outpost::test
