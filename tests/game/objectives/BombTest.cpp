// Bomb sites, the HUD's bomb icons and the detonation zone, played as a player would: walk
// into the site, put a finger on the planting button, run to the detonation zone, detonate.
#include "game/level/PlayerManager.h"
#include "game/objectives/BombAdjuster.h"
#include "game/objectives/BombTriggerScript.h"
#include "game/level/LevelHandler.h"
#include "tests/game/objectives/ObjectiveFixture.h"

namespace outpost::test {
namespace {

using BombTest = ObjectiveTest;

// The hold a player sees is the same at every frame rate (the bar once filled faster the
// more frames a second).
TEST_F(BombTest, PlantingTakesTheSameTimeAtThirtySixtyAndOneHundredFortyFourFramesASecond) {
  for (int fps : {30, 60, 144}) {
    SCOPED_TRACE(std::to_string(fps) + " frames a second");
    StartEngine();
    Play(0, 1);
    const std::string L = Layout();
    StandAt(L + "/site");
    ASSERT_TRUE(Active(L + "/hud/plant")) << "the controls show inside the zone";
    const double dt = 1.0 / fps;
    FingerDown(L + "/hud/plant");
    engine->RunFrame(dt);
    const double pressed = engine->GetTime().time;
    double halfway = -1;
    while (!Get(L + "/bomb_site").ActiveSelf() && engine->GetTime().time - pressed < 5) {
      engine->RunFrame(dt);
      if (halfway < 0 && Find(L + "/hud/plant/frame/bar") && Fill(L + "/hud/plant/frame/bar") >= 0.5f)
        halfway = engine->GetTime().time - pressed;
    }
    const double held = engine->GetTime().time - pressed;
    EXPECT_NEAR(held, BombAdjuster::kPlantSeconds, dt + 1e-6);
    EXPECT_NEAR(halfway, 0.15 + 0.7071 * (BombAdjuster::kPlantSeconds - 0.15), dt + 1e-6)
        << "the bar speeds up as it fills";
    FingerUp(L + "/hud/plant");
    engine->RunFrame(dt);
  }
}

TEST_F(BombTest, APressAndAWalkAwayStillPlantsTheBombAndOpensTheDetonationZone) {
  Play(0, 1);
  const std::string L = Layout();
  EXPECT_FALSE(Get("Canvas/bombs/b0").ActiveSelf());
  EXPECT_TRUE(Get("Canvas/bombs/b1").ActiveSelf()) << "one bomb to plant";
  EXPECT_FALSE(Active(L + "/hud/plant")) << "outside the zone";
  StandAt(L + "/site");
  FingerDown(L + "/hud/plant");
  Frame();
  FingerUp(L + "/hud/plant");
  StandAt(Vec3{30, 0, 30});
  EXPECT_FALSE(Active(L + "/hud/plant")) << "the controls go with the player";
  Seconds(0.2);
  EXPECT_EQ(Label(L + "/hud/plant/hint"), "Run to safe spot with green arrow");
  EXPECT_TRUE(Get(L + "/hud/plant/frame").GetComponent<Image>()->Enabled()) << "the bar's frame";
  Seconds(2.2);
  EXPECT_TRUE(Get(L + "/bomb_site").ActiveSelf());
  EXPECT_TRUE(Get(L + "/detonation").ActiveSelf());
  EXPECT_FALSE(Get("Canvas/bombs/b1").ActiveSelf());
  EXPECT_EQ(Find(L + "/site"), nullptr) << "the site removes itself";
  EXPECT_EQ(Lpm().remainingBomb, 1) << "planting does not count: the detonation does";
}

TEST_F(BombTest, TheSecondOfTwoBombsOpensTheDetonationZone) {
  Play(0, 2);
  const std::string L = Layout();
  EXPECT_TRUE(Get("Canvas/bombs/b0").ActiveSelf());
  EXPECT_TRUE(Get("Canvas/bombs/b1").ActiveSelf());
  for (const char* s : {"A", "B"}) {
    StandAt(L + "/site" + s);
    FingerDown(L + "/hud/plant" + s);
    Seconds(2.5);
    FingerUp(L + "/hud/plant" + s);
    Frame();
    if (std::string(s) == "A") {
      EXPECT_FALSE(Get("Canvas/bombs/b0").ActiveSelf()) << "the first bomb's icon";
      EXPECT_TRUE(Get("Canvas/bombs/b1").ActiveSelf());
      EXPECT_FALSE(Get(L + "/detonation").ActiveSelf()) << "one bomb of two";
    }
  }
  EXPECT_EQ(Get(L).GetComponent<LevelHandler>()->bombCounter, 2);
  EXPECT_FALSE(Get("Canvas/bombs/b1").ActiveSelf());
  EXPECT_TRUE(Get(L + "/detonation").ActiveSelf());
}

// A two-bomb table over a layout with one two-bomb site: said once, and the one bomb opens
// the zone, so the level can still be won.
TEST_F(BombTest, ATwoBombTableOverOneSiteIsLoggedAndStillPlayable) {
  Play(0, 4);
  const std::string L = Layout();
  EXPECT_EQ(LoggedCount("LevelPlacementManager.bombInLevel is 2 for level 4 but " + L + " holds 1 bomb site"), 1);
  StandAt(L + "/site");
  FingerDown(L + "/hud/plant");
  Seconds(2.5);
  EXPECT_TRUE(Get(L + "/detonation").ActiveSelf());
  EXPECT_FALSE(Get("Canvas/bombs/b0").ActiveSelf());
  EXPECT_FALSE(Get("Canvas/bombs/b1").ActiveSelf());
}

class DetonationTest : public ObjectiveTest {
 protected:
  // Level 1 with its bomb planted and the player at the detonation control, pressed.
  void PlantAndDetonate(int enemiesLeft) {
    Play(0, 1);
    L = Layout();
    Lpm().remainingEnemy = enemiesLeft;
    StandAt(L + "/site");
    FingerDown(L + "/hud/plant");
    Seconds(2.5);
    FingerUp(L + "/hud/plant");
    StandAt(L + "/detonation");
    ASSERT_TRUE(Active(L + "/hud/detonate"));
    Click(L + "/hud/detonate");
  }
  std::string L;
};

TEST_F(DetonationTest, WithSoldiersLeftTheZoneGoesAndTheLastKillCompletesTheLevel) {
  PlantAndDetonate(2);
  auto& shake = *Get("Player").GetComponent<PlayerManager>();
  EXPECT_TRUE(shake.temp) << "the camera shakes";
  EXPECT_TRUE(Get(L + "/blast").ActiveSelf());
  EXPECT_FALSE(Get(L + "/hud/detonate").ActiveSelf()) << "the control hides itself";
  EXPECT_EQ(Lpm().remainingBomb, 0);
  Seconds(0.35);
  EXPECT_FALSE(shake.temp);
  EXPECT_EQ(Find(L + "/detonation"), nullptr) << "gone with soldiers left";
  Seconds(8);
  EXPECT_FALSE(Active("Canvas/MissionComplete"));
  EXPECT_FALSE(Active("Voices/win"));
  Lpm().remainingEnemy = 0;  // the last kill
  Seconds(1.1);
  EXPECT_TRUE(Active("Voices/win")) << "the placement manager completes the level";
}

// With every soldier dead the placement manager's own end runs (victory, dance, panel, 8 s);
// the zone's 7 s fallback would have opened the result screen in the middle of the dance.
TEST_F(DetonationTest, WithEverySoldierDeadTheLevelEndsItsOwnWay) {
  PlantAndDetonate(0);
  Seconds(0.35);
  EXPECT_TRUE(Find(L + "/detonation")) << "kept while the level ends";
  Seconds(1);
  EXPECT_TRUE(Active("Voices/win"));
  Seconds(5.8);  // 7.1 s after the detonation
  EXPECT_FALSE(Active("Canvas/MissionComplete")) << "still dancing";
  Seconds(1.5);
  EXPECT_TRUE(Active("Canvas/reward2Panel")) << "level 1's own panel, the med-kit reward";
  EXPECT_FALSE(Active("Canvas/MissionComplete")) << "not the zone's screen over it";
}

// A level whose count went wrong (more kills than soldiers) never completes by itself; the
// zone's fallback still brings the result screen 7 s after the detonation.
TEST_F(DetonationTest, TheFallbackOpensTheScreenWhenNothingElseDoes) {
  PlantAndDetonate(-1);
  Seconds(6.9);
  EXPECT_FALSE(Active("Canvas/MissionComplete"));
  Seconds(0.2);
  EXPECT_TRUE(Active("Canvas/MissionComplete"));
}

// Free mode and the team matches show no campaign objective, whatever the level number.
TEST_F(BombTest, NoObjectiveOutsideTheCampaignAndMeleeLevels) {
  for (int mode : {1, 3, 4}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    StartEngine();
    Play(mode, 2);
    EXPECT_FALSE(Get("Canvas/bombs/b0").ActiveSelf());
    EXPECT_FALSE(Get("Canvas/bombs/b1").ActiveSelf());
    const std::string L = Layout();
    for (const char* device : {"/siteA", "/siteB"}) EXPECT_TRUE(Find(L + device) == nullptr || !Active(L + device));
  }
  StartEngine();
  Play(2, 2);
  EXPECT_TRUE(Active(Layout() + "/siteA")) << "melee levels keep them";
}

}  // namespace
}  // namespace outpost::test
