// Campaign completion: the kill counter, the level timer, the victory dance and the
// end-of-level panel that each level number calls for.
#include "platform/core/AppServices.h"
#include "tests/game/level/LevelFixture.h"

#include "game/level/LevelHandler.h"

namespace outpost::test {
namespace {

using MissionCompletion = LevelTest;

// One playthrough of the whole ending in order: last kill, win voice after about one second, dance
// two seconds later, skip, reward panel, result screen. Each step starts from the state the step
// before it left, so the steps cannot be reordered or split without rebuilding that state.
TEST_F(MissionCompletion, TheLastKillLeadsThroughTheDanceToTheLevelsPanel) {
  // This value is what makes model2, and not model0, the dancer checked further down.
  Store().SetInt("Equiped", 2);
  PlayStarted(0, 1);
  LevelPlacementManager& lpm = Lpm();
  lpm.KilledEnemies = 1;
  Frame();
  EXPECT_TRUE(Active("Voices/first")) << "the first kill's voice";
  // The counter label shows KilledEnemies, while the ending waits for remainingEnemy to reach
  // zero. The two are separate fields, so the test sets both to keep them consistent.
  lpm.KilledEnemies = lpm.totalEnemies;
  lpm.remainingEnemy = 0;
  Frame();
  EXPECT_EQ(Label("Canvas/killCounter"), std::to_string(lpm.totalEnemies) + " / " + std::to_string(lpm.totalEnemies));
  // Read after the frame that notices the last kill, so the later comparison is with a timer that
  // has already stopped.
  const float stopped = lpm.secondsCount;
  // 0.95 s and then 0.1 s more bracket the one-second delay: still silent at 0.95, voice on by
  // 1.05.
  Seconds(0.95);
  EXPECT_FALSE(Active("Voices/win"));
  EXPECT_FLOAT_EQ(lpm.secondsCount, stopped) << "the timer stops with the last kill";
  Seconds(0.1);
  EXPECT_TRUE(Active("Voices/win"));
  EXPECT_FALSE(Active("Canvas/crosshair"));
  // The music object is switched on while its parent, Dance, is still off, so its own flag is read
  // here.
  EXPECT_TRUE(Get("Dance/music").ActiveSelf());
  EXPECT_FALSE(Active("Dance"));
  Seconds(2);
  EXPECT_TRUE(Active("Dance"));
  EXPECT_FALSE(Active("Canvas/gameplay"));
  EXPECT_TRUE(Active("Canvas/skip"));
  EXPECT_TRUE(Active("Dance/model2")) << "the equipped character dances";
  EXPECT_FALSE(Active("Dance/model0"));

  Click("Canvas/skip");
  EXPECT_FALSE(Active("Dance"));
  EXPECT_TRUE(Active("Canvas/gameplay"));
  EXPECT_TRUE(Active("Canvas/reward2Panel")) << "level 1 offers the med-kit reward";
  // The flag is stored when the reward is offered; the collect button has not been clicked yet.
  EXPECT_EQ(Store().GetInt("Reward2"), 1);
  Seconds(6);
  EXPECT_TRUE(Active("Canvas/reward2Panel")) << "the skipped dance opens the panel once";
  EXPECT_FALSE(Active("Canvas/MissionComplete"));

  // Starting from 3 shows that collecting adds two kits (3 + 2 = 5) and does not overwrite the
  // count.
  Store().SetInt("KitCounter", 3);
  Click("Canvas/reward2Panel/collect");
  EXPECT_EQ(Store().GetInt("KitCounter"), 5);
  EXPECT_TRUE(Active("Canvas/MissionComplete"));
}

// The sequence puts the placeholder back into the soldiers still to kill; the timer must
// not take that for a level still being played.
TEST_F(MissionCompletion, TheTimerKeepsTheTimeOfTheLastKillUpToTheResultScreen) {
  PlayStarted(0, 1);
  LevelPlacementManager& lpm = Lpm();
  lpm.minuteCount = 2;
  lpm.secondsCount = 7.0f;
  // Set before any further frame runs. The seconds must stay at exactly 7.0, so even the frame
  // that first sees zero soldiers may add nothing.
  lpm.remainingEnemy = 0;
  Frame();
  Seconds(1 + 2 + lpm.duration + 1);  // victory voice, the whole dance, a moment on the panel
  ASSERT_TRUE(Active("Canvas/reward2Panel"));
  EXPECT_EQ(lpm.minuteCount, 2);
  EXPECT_FLOAT_EQ(lpm.secondsCount, 7.0f);
  Click("Canvas/reward2Panel/collect");
  Seconds(1);
  // The label prints the seconds without zero padding: 2 minutes and 7 seconds read "2 : 7".
  EXPECT_EQ(Label("Canvas/MissionComplete/time"), "2 : 7");
  EXPECT_FLOAT_EQ(lpm.secondsCount, 7.0f) << "nor while the result screen is open";
}

TEST_F(MissionCompletion, BombsLeftKeepTheLevelGoing) {
  PlayStarted(0, 3);  // the test level 3 has one bomb
  EXPECT_EQ(Lpm().remainingBomb, 1);
  Lpm().remainingEnemy = 0;
  // Four seconds is well past the one-second delay before the win voice, so the silence can only
  // come from the bomb that is left.
  Seconds(4);
  EXPECT_FALSE(Active("Voices/win"));
  EXPECT_GT(Lpm().secondsCount, 3.5f) << "the timer keeps running";
  Lpm().remainingBomb = 0;
  Seconds(1.1);
  EXPECT_TRUE(Active("Voices/win"));
}

TEST_F(MissionCompletion, TheTimerRollsOverEachMinuteDroppingThePartPastSixty) {
  PlayStarted(0, 1);
  LevelPlacementManager& lpm = Lpm();
  lpm.secondsCount = 0;
  lpm.minuteCount = 0;
  // 125.5 s is two full minutes plus 5.5. Every rollover resets the seconds and loses the fraction
  // past sixty, so the result lands a little under 5.5, which is why the upper bound is strict.
  Seconds(125.5);
  EXPECT_EQ(lpm.minuteCount, 2);
  EXPECT_GT(lpm.secondsCount, 5.0f);
  EXPECT_LT(lpm.secondsCount, 5.5f);
  // Minutes carry in the same way: at 60 the next frame sets them to 0 and adds an hour.
  lpm.minuteCount = 60;
  Frame();
  EXPECT_EQ(lpm.minuteCount, 0);
  EXPECT_EQ(lpm.hourCount, 1);
}

TEST_F(MissionCompletion, EndOfLevelPanelByLevelNumber) {
  // Rows that share a level isolate one condition. Level 2 in mode 0 offers the gun, with
  // GunUnlocked at 2 it falls back to the grenade reward, and in mode 2 it goes straight to the
  // result screen. Levels 0 and 101 lie just outside 1..100 and also get the plain result screen.
  struct Case {
    int level, mode, gunUnlocked, starPrefs;
    const char* panel;
  } cases[] = {
      {1, 0, 0, 0, "Canvas/reward2Panel"},  {99, 0, 0, 0, "Canvas/reward2Panel"},
      {3, 0, 0, 0, "Canvas/rewardPanel"},   {97, 2, 0, 0, "Canvas/rewardPanel"},
      {2, 0, 0, 0, "Canvas/gunPanel"},      {2, 0, 2, 0, "Canvas/rewardPanel"},
      {2, 2, 0, 0, "Canvas/MissionComplete"}, {5, 0, 0, 0, "Canvas/rateUsPanel"},
      {95, 0, 0, 1, "Canvas/MissionComplete"}, {6, 0, 0, 0, "Canvas/performancePanel"},
      {100, 0, 0, 0, "Canvas/finalScreen"}, {9, 0, 0, 0, "Canvas/MissionComplete"},
      {101, 0, 0, 0, "Canvas/MissionComplete"}, {0, 0, 0, 0, "Canvas/MissionComplete"},
  };
  const char* panels[] = {"Canvas/reward2Panel", "Canvas/rewardPanel", "Canvas/gunPanel", "Canvas/rateUsPanel",
                          "Canvas/performancePanel", "Canvas/finalScreen", "Canvas/MissionComplete"};
  for (const Case& c : cases) {
    // SetUp and TearDown are called by hand so that each row gets its own fixture and no panel
    // opened by one row is still open in the next.
    SetUp();
    Store().SetInt("GunUnlocked", c.gunUnlocked);
    Store().SetInt("StarPrefs", c.starPrefs);
    PlayStarted(c.mode, 1);
    // Every row plays level 1 and only then takes the number under test. The panel choice reads
    // rateUsIndex, so a row for level 99 needs no layout for level 99.
    Lpm().rateUsIndex = c.level;
    Lpm().shouldFalse = false;
    Lpm().ShowMissionCompleteScreen();
    // All seven panels are checked for each row, so a second panel opened beside the expected one
    // fails too.
    for (const char* p : panels)
      EXPECT_EQ(Active(p), std::string(p) == c.panel) << "level " << c.level << " mode " << c.mode << ": " << p;
    if (c.level == 6) {
      EXPECT_EQ(Label("Canvas/performancePanel/text"), "Great! You are doing better than 15% players.");
    }
    TearDown();
  }
  // The last row has already torn its fixture down, and gtest calls TearDown once more after the
  // body, so one more SetUp keeps the calls paired.
  SetUp();
  EXPECT_EQ(LevelPlacementManager::PerformanceNote(98), "Awesome! You are playing better than 95% players.");
}

TEST_F(MissionCompletion, TheFreeFamasIsOfferedUntilAnswered) {
  Store().SetInt("EW", 4);
  PlayStarted(0, 2);
  Lpm().rateUsIndex = 2;
  Lpm().ShowMissionCompleteScreen();
  Click("Canvas/gunPanel/take");
  // Taking the gun stores its key, lowers EW from 4 to 3 and sets GunUnlocked to 2, the value that
  // makes level 2 offer the grenade reward in the panel table above.
  EXPECT_EQ(Store().GetInt("4Famas_F1"), 1);
  EXPECT_EQ(Store().GetInt("EW"), 3);
  EXPECT_EQ(Store().GetInt("GunUnlocked"), 2);
  EXPECT_FALSE(Active("Canvas/gunPanel"));
  EXPECT_TRUE(Active("Canvas/MissionComplete"));
}

TEST_F(MissionCompletion, RatingFourOrFiveStarsEndsThePromptForGood) {
  PlayStarted(0, 5);
  Lpm().rateUsIndex = 5;
  Lpm().ShowMissionCompleteScreen();
  ASSERT_TRUE(Active("Canvas/rateUsPanel"));
  // Buttons count from zero, so rate2 is three stars: stars 0 to 2 light up, the feedback part
  // opens, and neither the stored flag nor a link is touched.
  Click("Canvas/rateUsPanel/rate2");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Active("Canvas/rateUsPanel/star" + std::to_string(i)), i <= 2) << i;
  EXPECT_TRUE(Active("Canvas/rateUsPanel/feedback"));
  EXPECT_EQ(Store().GetInt("StarPrefs"), 0);
  EXPECT_TRUE(engine->App().OpenedLinks().empty());
  Click("Canvas/rateUsPanel/rate4");
  EXPECT_EQ(Store().GetInt("StarPrefs"), 1);
  // The panel has closed by now, so the star's own flag is read; Active would also depend on the
  // panel.
  EXPECT_TRUE(Get("Canvas/rateUsPanel/star4").ActiveSelf());
  ASSERT_EQ(engine->App().OpenedLinks().size(), 1u);
  EXPECT_FALSE(Active("Canvas/rateUsPanel"));
  EXPECT_TRUE(Active("Canvas/MissionComplete"));
  Lpm().RateUsButton(7);
  EXPECT_TRUE(Logged("star 7 is outside 0..4"));
}

TEST_F(MissionCompletion, DataThatDoesNotFitIsLoggedOnceAndSkipped) {
  // The test level has three layouts and three-entry tables; level 7 is past both.
  PlayStarted(0, 7);
  EXPECT_TRUE(Logged("has no layout child for level 7"));
  EXPECT_TRUE(Logged("LevelPlacementManager.bombInLevel: no entry for level 7"));
  EXPECT_EQ(Lpm().remainingBomb, 0);
  Lpm().KilledEnemies = 5;  // the fifth kill's voices list is empty
  // A second of frames with the kill count standing at 5 would repeat the message many times if it
  // were written each frame.
  Seconds(1);
  EXPECT_EQ(LoggedCount("LevelPlacementManager.audios3"), 1);
  Lpm().remainingEnemy = 0;
  // 1.1 s for the voice, 2 s to the dance, then 4.1 s for the dance to end by itself, since nobody
  // clicks skip here.
  Seconds(1.1 + 2 + 4.1);
  EXPECT_TRUE(Active("Canvas/rewardPanel")) << "level 7 offers the grenade reward";
  Click("Canvas/rewardPanel/collect");
  EXPECT_TRUE(Active("Canvas/MissionComplete"));
  // The missing amount is only logged; collecting still leads on to the result screen.
  EXPECT_TRUE(Logged("MissionCompleteHandler.RewardedAmount: no entry for level 7"));
}

}  // namespace
}  // namespace outpost::test

namespace outpost::test {
namespace {

TEST_F(LevelTest, TheLayoutPlacesThePlayerAndSetsItselfUp) {
  PlayStarted(0, 1);
  Entity& player = Get("Player");
  EXPECT_FLOAT_EQ(player.Position().x, 12);
  EXPECT_FLOAT_EQ(player.Position().z, -4);
  auto* handler = Get("LevelPlacementManager/Level1").GetComponent<LevelHandler>();
  ASSERT_NE(handler, nullptr);
  EXPECT_TRUE(handler->PlayerAssignedPosition);
  // An open door is an inactive object, so false is the expected state.
  EXPECT_FALSE(Active("LevelPlacementManager/Level1/door")) << "the layout's door starts open";
  EXPECT_FALSE(Active("LevelPlacementManager/Level1/helicopter"));
  EXPECT_FALSE(Active("LevelPlacementManager/Level1/clutter"));
}

}  // namespace
}  // namespace outpost::test
