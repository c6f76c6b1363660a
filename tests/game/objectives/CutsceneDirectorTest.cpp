// The staged intros of campaign and melee levels: tests/data/scenes/cutscene_level.json plays
// the boss introduction on level 1, the soldiers' arrival on level 2, the helicopter on
// level 3 and only a fade on level 4; its spawner has two boss templates, IronHead and
// BigBrass, and brings the boss after one ordinary soldier.
#include <set>
#include <utility>
#include <vector>

#include "game/enemies/MyEnemySpawner.h"
#include "game/objectives/CutSceneManagerSM.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "tests/game/GameSceneTest.h"

namespace outpost::test {
namespace {

class CutsceneTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    MakeContentFolder("cutscenes", {"cutscene_level"});
    AddScene(TestScene("cutscene_level"));
    StartEngine();
  }
  // A new engine (seeded), `stored` written into its save, then the level and its first frame.
  void Play(int level, int mode = 0, uint64_t seed = 1, std::vector<std::pair<const char*, int>> stored = {}) {
    EngineConfig cfg;
    cfg.seed = seed;
    StartEngine(cfg);
    for (auto& [key, value] : stored) Store().SetInt(key, value);
    MenuSelection(mode, level);
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("cutscene_level")) << engine->Scenes().LastLoadError();
    Frame();
  }
  CutSceneManagerSM& Director() { return *Get("Director").GetComponent<CutSceneManagerSM>(); }
  bool Sounding(const std::string& path) { return Get(path).GetComponent<AudioSource>()->IsPlaying(); }
  int StagedShown() {
    int n = 0;
    for (const char* v : {"Staging/soldiers0", "Staging/soldiers1", "Staging/soldiers2"}) n += Active(v);
    return n;
  }
};

TEST_F(CutsceneTest, ALevelInNoListOnlyFadesIn) {
  Play(4, 0, 1, {{"EW", 7}});
  EXPECT_TRUE(Active("Canvas/fadeout2"));
  EXPECT_EQ(Store().GetInt("EW"), 4) << "written for every list entry";
  EXPECT_FALSE(Director().StagedSceneStarted());
  Seconds(0.55);
  EXPECT_FALSE(Active("Canvas/fadeOut"));
  Seconds(0.5);
  EXPECT_FALSE(Active("Canvas/fadeout2"));
  EXPECT_FALSE(Active("Canvas/cutSceneSkip/skip"));
  EXPECT_TRUE(Active("Canvas/HUD"));
}

// A melee level keeps the knife stored, intro played or skipped.
TEST_F(CutsceneTest, AMeleeLevelKeepsTheKnifeStored) {
  Play(1, 2, 1, {{"EW", 10}});
  EXPECT_TRUE(Director().StagedSceneStarted());
  EXPECT_EQ(Store().GetInt("EW"), 10);
  Seconds(1);
  Click("Canvas/cutSceneSkip/skip");
  Seconds(1.5);
  EXPECT_TRUE(Director().skipped);
  EXPECT_EQ(Store().GetInt("EW"), 10);
}

TEST_F(CutsceneTest, TheSoldiersArriveInOneOfThreeVariantsWhileTheGameWaits) {
  Play(2);
  EXPECT_TRUE(Director().StagedSceneStarted());
  EXPECT_EQ(StagedShown(), 1);
  EXPECT_FALSE(Active("Canvas/HUD"));
  EXPECT_TRUE(Active("Canvas/cutSceneSkip/skip"));
  EXPECT_TRUE(Sounding("Director/march"));
  Seconds(6.05);
  EXPECT_EQ(StagedShown(), 0);
  EXPECT_TRUE(Active("Canvas/HUD"));
  EXPECT_FALSE(Active("Canvas/cutSceneSkip/skip")) << "its control row is hidden";
  EXPECT_TRUE(Active("Canvas/fadeout2"));
  EXPECT_FALSE(Sounding("Director/march"));
  Seconds(1);
  EXPECT_FALSE(Active("Canvas/fadeout2"));
  EXPECT_TRUE(Sounding("Director/end"));
}

TEST_F(CutsceneTest, TheHelicopterArrivesForEightSeconds) {
  Play(3);
  EXPECT_TRUE(Active("Staging/heli"));
  EXPECT_FALSE(Active("Canvas/HUD"));
  Seconds(7.9);
  EXPECT_TRUE(Active("Staging/heli"));
  Seconds(0.2);
  EXPECT_FALSE(Active("Staging/heli"));
  EXPECT_TRUE(Active("Canvas/HUD"));
}

// The model shown, the card read and the boss spawned are the same boss; each staging shows
// its own pair of models.
TEST_F(CutsceneTest, TheBossIntroductionShowsTheBossTheLevelSpawns) {
  const char* names[] = {"IRON HEAD", "BIG BRASS"};
  const char* templates[] = {"IronHead", "BigBrass"};
  std::set<std::pair<int, int>> seen;
  for (uint64_t seed = 1; seed <= 12 && seen.size() < 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Play(1, 0, seed);
    CutSceneManagerSM& d = Director();
    const int boss = d.spawnPicker, staging = d.cutScenePicker;
    seen.insert({boss, staging});
    for (int m = 0; m < 4; ++m)
      EXPECT_EQ(Active("Staging/boss/m" + std::to_string(m)), m == staging * 2 + boss) << "model " << m;
    EXPECT_TRUE(Active("Canvas/alert"));
    EXPECT_TRUE(Sounding("Director/siren"));
    Seconds(1.9);
    EXPECT_FALSE(Active("Canvas/bossText"));
    Seconds(0.2);
    EXPECT_FALSE(Sounding("Director/siren")) << "the siren is 2 s";
    EXPECT_TRUE(Active("Canvas/alert"));
    EXPECT_EQ(Label("Canvas/bossText"), names[boss]);
    EXPECT_NE(Label("Canvas/bossTextDetail").find("boss"), std::string::npos);
    EXPECT_TRUE(Active("Canvas/bg"));
    Seconds(d.duration[static_cast<size_t>(staging)] + 5);
    EXPECT_FALSE(Active("Canvas/bossText"));
    EXPECT_EQ(Label("Canvas/bossText"), "");
    EXPECT_FALSE(Active("Canvas/alert"));
    EXPECT_FALSE(Active("Staging/boss"));
    EXPECT_TRUE(Active("Canvas/HUD"));

    // The spawner's boss, when its turn comes, is template spawnPicker.
    auto& spawner = *Get("Spawner").GetComponent<MyEnemySpawner>();
    spawner.totalEnemiesSpawned = spawner.enemiesWithoutBoss;
    spawner.EnemyDeath();
    Frames(2);
    ASSERT_FALSE(spawner.enemies.empty());
    EXPECT_EQ(spawner.enemies.back()->Name(), templates[boss]);
  }
  EXPECT_EQ(seen.size(), 4u) << "both bosses in both stagings";
}

TEST_F(CutsceneTest, ASkipInTheFirstTwoSecondsShowsNoBossText) {
  std::set<int> stagings;
  for (uint64_t seed = 1; seed <= 8 && stagings.size() < 2; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Play(1, 0, seed);
    stagings.insert(Director().cutScenePicker);
    Seconds(1);
    Click("Canvas/cutSceneSkip/skip");
    EXPECT_FALSE(Active("Staging/boss")) << "the staged objects go at once";
    EXPECT_TRUE(Active("Canvas/HUD"));
    EXPECT_FALSE(Active("Canvas/cutSceneSkip/skip"));
    EXPECT_TRUE(Director().skipped);
    for (int i = 0; i < 60 * 12; ++i) {
      Frame();
      ASSERT_FALSE(Active("Canvas/bossText")) << "at " << engine->GetTime().time << " s";
      ASSERT_FALSE(Active("Canvas/bg"));
    }
    EXPECT_FALSE(Active("Canvas/fadeout2"));
    EXPECT_EQ(Store().GetInt("EW"), 4);
  }
  EXPECT_EQ(stagings.size(), 2u);
}

// A reward won in the last level shows for 5 s when this one starts and is cleared, watched
// or skipped; the grenade notice comes before the med kit's.
TEST_F(CutsceneTest, APendingRewardShowsForFiveSecondsAtTheNextLevelStart) {
  for (bool skipIt : {false, true}) {
    SCOPED_TRACE(skipIt ? "skipped" : "watched");
    Play(3, 0, 1, {{"Reward1", 1}, {"Reward2", 1}});
    EXPECT_TRUE(Active("Canvas/reward1"));
    EXPECT_FALSE(Active("Canvas/reward2"));
    if (skipIt) {
      Seconds(1);
      Click("Canvas/cutSceneSkip/skip");
      Seconds(3.9);
    } else {
      Seconds(4.9);
    }
    EXPECT_TRUE(Active("Canvas/reward1"));
    EXPECT_EQ(Store().GetInt("Reward1"), 1);
    Seconds(0.2);
    EXPECT_FALSE(Active("Canvas/reward1"));
    EXPECT_EQ(Store().GetInt("Reward1"), 0);
    Seconds(10);
    EXPECT_FALSE(Active("Canvas/reward1"));
    EXPECT_EQ(Store().GetInt("Reward2"), 1) << "the med kits wait for the level after";
  }
}

TEST_F(CutsceneTest, FreeModeOnlyFadesIn) {
  Play(1, 4);
  EXPECT_FALSE(Director().StagedSceneStarted());
  EXPECT_FALSE(Active("Staging/boss"));
  EXPECT_TRUE(Active("Canvas/HUD"));
  EXPECT_TRUE(Active("Canvas/fadeout2"));
}

}  // namespace
}  // namespace outpost::test
