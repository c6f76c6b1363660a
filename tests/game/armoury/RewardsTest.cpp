/*
 * Drives the timed bonus button, the seven-day reward calendar and a two-prefab reward display
 * through a real engine, then checks labels, visible entities and the store. Time is moved by
 * shifting the engine's clock, and a frame must follow before the screens are read, since they
 * refresh as frames run. Both fixtures load the scene in SetUp. The calendar's panel starts
 * inactive, so a test can still write its saved state after loading, as long as it does so before
 * Open. Claims then go through the buttons or straight to the kit component.
 */
#include "game/frontend/BonusReward.h"
#include "game/frontend/DailyRewardCalendar.h"
#include "game/frontend/RewardPrefab.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/services/DailyRewards.h"
#include "tests/game/armoury/ArmouryFixture.h"

namespace outpost::test {
namespace {

// Clock().Shift takes seconds, so a day is 24 * kHour.
constexpr double kHour = 3600;

class Bonus : public ArmouryScene {
 protected:
  void SetUp() override {
    ArmouryScene::SetUp();
    Load();
  }
  std::string Caption() { return Label(kBonus + "/t"); }
  bool Clickable() { return At(kBonus)->GetComponent<Button>()->CanPress(); }
  // Counts active scene roots tagged "Loot". Drops add up across claims, so a second claim in the
  // same scene gives 2.
  int Loot() {
    int n = 0;
    for (auto& root : engine->Scenes().ActiveScene()->Roots())
      if (root->Tag() == "Loot" && root->ActiveSelf()) ++n;
    return n;
  }
};

TEST_F(Bonus, FirstLaunchOffersAClaimAtOnceThenCountsDownADay) {
  EXPECT_EQ(Store().GetString("LastClaimed"), DeviceClock::Format(kStart)) << "an empty date is set to now";
  EXPECT_EQ(Caption(), "Claim Now!");
  EXPECT_TRUE(Clickable());
  ASSERT_TRUE(Click(kBonus));
  EXPECT_EQ(Store().GetInt("1stTime"), 1);
  EXPECT_FALSE(Clickable());
  Frame();
  EXPECT_EQ(Caption(), "23:59:59");
  EXPECT_EQ(Loot(), 1) << "the claim drops the loot at one of the spots";
  EXPECT_EQ(Store().GetInt("currentCash"), 1000) << "and pays its cash (no menu here to count it up)";
  // 61 seconds off a full day leaves 23:58:59. The frame already run takes it just below that, and
  // the caption drops the fraction, giving 23:58:58.
  Seconds(61);
  EXPECT_EQ(Caption(), "23:58:58");
  EXPECT_FALSE(Click(kBonus)) << "the button takes no press while waiting";
  EXPECT_EQ(Loot(), 1);
}

TEST_F(Bonus, ReadyAgainWhenThePeriodHasRunOnTheDeviceClock) {
  Click(kBonus);
  // An hour less one frame is left, which reads 0:59:59: the hours are not padded to two digits.
  engine->Clock().Shift(23 * kHour);
  Frame();
  EXPECT_EQ(Caption(), "0:59:59");
  engine->Clock().Shift(kHour);
  Frame();
  EXPECT_EQ(Caption(), "Claim Now!");
  EXPECT_TRUE(Click(kBonus));
  EXPECT_EQ(Loot(), 2);
}

TEST_F(Bonus, ClockSetBackShowsOnlyTheHoursOfTheDayAndStaysLocked) {
  Click(kBonus);
  // The wait is now 24 + 6 hours. The caption shows hours modulo 24, so 29:59:59 reads 5:59:59,
  // and the button must go by the full wait instead.
  engine->Clock().Shift(-6 * kHour);  // 30 hours left
  Frame();
  EXPECT_EQ(Caption(), "5:59:59");
  EXPECT_FALSE(Clickable());
  // -6 + 29 puts the clock 23 hours after the claim, still one short. The next shift makes it 24.
  engine->Clock().Shift(29 * kHour);
  Frame();
  EXPECT_FALSE(Clickable());
  engine->Clock().Shift(kHour);
  Frame();
  EXPECT_TRUE(Clickable());
}

TEST_F(Bonus, DamagedDateStartsThePeriodAgain) {
  // With this flag at 0 a claim is offered at once, as on a first launch. Setting it makes the
  // date decide, so replacing the bad date with the present time locks the button.
  Store().SetInt("1stTime", 1);
  Store().SetString("LastClaimed", "not a date");
  Frame();
  EXPECT_TRUE(Logged("BonusReward: stored LastClaimed \"not a date\" is not a date"));
  EXPECT_EQ(Store().GetString("LastClaimed"), DeviceClock::Format(engine->Clock().Now()));
  EXPECT_FALSE(Clickable());
}

class Calendar : public ArmouryScene {
 protected:
  void SetUp() override {
    ArmouryScene::SetUp();
    Load();
  }
  // The frame after activation lets the calendar read the store and fill its cells before a test
  // looks at them.
  void Open() {
    At(kDaily)->SetActive(true);
    Frame();
  }
  std::string Overlay(int day, const char* which) {
    return Shown(kDaily + "/scrollView/content/Day" + std::to_string(day) + "/" + which) ? "1" : "0";
  }
  // Per day: L(ocked), A(vailable), C(laimed) or "." when none shows.
  std::string Cells() {
    std::string s;
    for (int d = 1; d <= 7; ++d)
      s += Overlay(d, "claimedImg") == "1"     ? 'C'
           : Overlay(d, "availableImg") == "1" ? 'A'
           : Overlay(d, "lockedImg") == "1"    ? 'L'
                                                : '.';
    return s;
  }
  // Looks the component up on every call, so it still finds the right one after a test has
  // replaced the engine.
  DailyRewards& kit() { return *At(kDaily)->GetComponent<DailyRewards>(); }
  void NextDay() {
    engine->Clock().Shift(24 * kHour);
    Frame();
  }
};

TEST_F(Calendar, OpensOnDayOneAndClosesBackToTheMainPanel) {
  EXPECT_FALSE(At(kDaily)->ActiveSelf());
  Open();
  EXPECT_TRUE(Shown(kDaily)) << "first opened, the calendar must not hide its own panel";
  EXPECT_EQ(Cells(), "ALLLLLL");
  EXPECT_TRUE(Shown(kDaily + "/Claim"));
  EXPECT_FALSE(Shown(kDaily + "/CloseDailyReward"));
  EXPECT_EQ(Label(kDaily + "/timeText"), "You can claim your reward!");
  Click(kDaily + "/Claim");
  ASSERT_TRUE(Click(kDaily + "/CloseDailyReward"));
  EXPECT_FALSE(Shown(kDaily));
  EXPECT_TRUE(Shown("Canvas/mmPanel"));
}

TEST_F(Calendar, DaysComeInOrderAtMostOncePerDayAndPayTheirRewards) {
  Store().SetInt("currentCash", 0);
  Open();
  // Indexed by day - 1. Days 4 and 7 pay 0 because they give a gun, so the running total goes 500,
  // 1200, 2200, 2200, 3700, 5700.
  const int cash[] = {500, 700, 1000, 0, 1500, 2000, 0};
  int total = 0;
  // Stops at day 6 because the seventh claim resets the week, and the cells could then no longer
  // read "CCCCCCA".
  for (int day = 1; day <= 6; ++day) {
    ASSERT_TRUE(Click(kDaily + "/Claim")) << "day " << day;
    total += cash[day - 1];
    EXPECT_EQ(Store().GetInt("currentCash"), total) << "day " << day;
    EXPECT_EQ(Store().GetInt("Days"), day);
    EXPECT_TRUE(Shown(kDaily + "/panelReward"));
    EXPECT_FALSE(Shown(kDaily + "/Claim")) << "one claim per day";
    EXPECT_TRUE(Shown(kDaily + "/CloseDailyReward"));
    EXPECT_FALSE(kit().Claim()) << "a second claim the same day is refused";
    engine->Clock().Shift(23 * kHour);
    Frame();
    EXPECT_EQ(kit().AvailableDay(), 0) << "23 hours is not a day";
    EXPECT_EQ(Label(kDaily + "/timeText"), "Next reward in 1:00:00");
    // 23 + 1 hours complete the day. The panel stays open throughout, so the frame alone has to
    // bring the claim button back.
    engine->Clock().Shift(kHour);
    Frame();
    EXPECT_EQ(kit().AvailableDay(), day + 1);
    EXPECT_TRUE(Shown(kDaily + "/Claim")) << "the next day opens while the panel is shown";
    EXPECT_EQ(Overlay(day + 1, "availableImg"), "1");
  }
  EXPECT_EQ(Cells(), "CCCCCCA");
  EXPECT_EQ(Store().GetInt("isM249"), 1) << "day 4";
  EXPECT_EQ(Label(kDaily + "/panelReward/textReward"), "You got 2000 coins!");
  EXPECT_EQ(Label(kDaily + "/dailychellangeText"), "You got 2000 coins!");
}

TEST_F(Calendar, DayFourGivesTheGunEvenIfOwnedAndNoCash) {
  Store().SetInt("isM249", 1);
  Store().SetInt("DailyRewards.LastDay", 3);
  // 25 hours before the start is more than a day, so with day 3 stored as the last one claimed,
  // day 4 is open at once.
  Store().SetString("DailyRewards.LastClaim", DeviceClock::Format(kStart - 25 * 3600));
  Store().SetInt("currentCash", 40);
  Open();
  EXPECT_EQ(kit().AvailableDay(), 4);
  ASSERT_TRUE(Click(kDaily + "/Claim"));
  EXPECT_EQ(Store().GetInt("isM249"), 1);
  EXPECT_EQ(Store().GetInt("currentCash"), 40);
  EXPECT_EQ(Label(kDaily + "/panelReward/textReward"), "You got 1 M249!");
  EXPECT_EQ(At(kDaily + "/panelReward/imageReward")->GetComponent<Image>()->sprite, "reward_m249");
}

TEST_F(Calendar, DaySevenGivesTheAk47AndStartsOverAfterADay) {
  Store().SetInt("DailyRewards.LastDay", 6);
  Store().SetString("DailyRewards.LastClaim", DeviceClock::Format(kStart - 25 * 3600));
  Store().SetInt("Days", 6);
  Open();
  EXPECT_EQ(Cells(), "CCCCCCA");
  ASSERT_TRUE(Click(kDaily + "/Claim"));
  EXPECT_EQ(Store().GetInt("isAK47"), 1);
  EXPECT_EQ(Store().GetInt("Days"), 7);
  // The seventh claim puts the last day back to 0 but the time of the claim still counts. That is
  // why every cell is locked, with day 1 not yet available, while "Days" goes on to 7.
  EXPECT_EQ(kit().LastClaimedDay(), 0) << "the kit starts over";
  EXPECT_EQ(Cells(), "LLLLLLL");
  EXPECT_EQ(kit().AvailableDay(), 0) << "day 1 again only after a day";
  NextDay();
  EXPECT_EQ(kit().AvailableDay(), 1);
  EXPECT_EQ(Cells(), "ALLLLLL");
}

TEST_F(Calendar, ClaimCountMarksDaysWhenTheCalendarStarts) {
  Store().SetInt("Days", 3);
  Store().SetInt("DailyRewards.LastDay", 3);
  // Claimed one hour ago, so 23 hours remain and day 4 must show as locked, not available.
  Store().SetString("DailyRewards.LastClaim", DeviceClock::Format(kStart - 3600));
  Open();
  EXPECT_EQ(Cells(), "CCCLLLL");
  EXPECT_EQ(Label(kDaily + "/timeText"), "Next reward in 23:00:00");
}

TEST_F(Calendar, BadStoredDayAndDayOutsideTheWeekAreSkipped) {
  Store().SetInt("DailyRewards.LastDay", 9);
  Open();
  EXPECT_TRUE(Logged("DailyRewards: stored DailyRewards.LastDay 9 is not a day 0 to 7"));
  EXPECT_EQ(kit().AvailableDay(), 1);
  Store().SetInt("currentCash", 0);
  // Called directly with a day past the seventh, to reach the path where the notice opens but
  // neither "Days" nor the cash changes.
  At(kDaily)->GetComponent<DailyRewardCalendar>()->OnClaimDay(8);
  EXPECT_TRUE(Shown(kDaily + "/panelReward")) << "the notice shows, nothing else happens";
  EXPECT_EQ(Store().GetInt("Days"), 0);
  EXPECT_EQ(Store().GetInt("currentCash"), 0);
}

TEST_F(Calendar, KitTimingWithTheClockSetBackOrADamagedDate) {
  Open();
  ASSERT_TRUE(kit().Claim());
  // The next claim was 24 hours off; going back 48 makes it 72. Shifting forward by 72 lands
  // exactly 24 hours after the claim, which opens day 2.
  engine->Clock().Shift(-48 * kHour);  // the player sets the device back two days
  Frame();
  EXPECT_EQ(kit().AvailableDay(), 0);
  EXPECT_EQ(kit().SecondsUntilNext(), 72 * 3600);
  engine->Clock().Shift(72 * kHour);
  Frame();
  EXPECT_EQ(kit().AvailableDay(), 2);

  // Only the date is damaged. The stored last day is still 1, so day 2 stays the one on offer.
  Store().SetString("DailyRewards.LastClaim", "garbage");
  Frame();
  Frame();
  EXPECT_EQ(kit().AvailableDay(), 2) << "a damaged date must not lock the calendar";
  int said = 0;
  for (const auto& l : DebugLog().Lines())
    if (l.find("DailyRewards: stored DailyRewards.LastClaim \"garbage\"") != std::string::npos) ++said;
  EXPECT_EQ(said, 1) << "checked every frame, said once";
}

// Closed after a claim and opened again in the same visit once the next day is open: the
// claim button and the day's cell agree.
TEST_F(Calendar, ReopenedAfterANewDayShowsThatDayAvailable) {
  Open();
  ASSERT_TRUE(Click(kDaily + "/Claim"));
  ASSERT_TRUE(Click(kDaily + "/CloseDailyReward"));
  ASSERT_FALSE(Shown(kDaily));
  // The day passes while the panel is hidden, so the cells must be brought up to date by the next
  // opening.
  NextDay();
  Open();
  EXPECT_TRUE(Shown(kDaily + "/Claim"));
  EXPECT_EQ(Cells(), "CALLLLL");
  ASSERT_TRUE(Click(kDaily + "/Claim"));
  EXPECT_EQ(Cells(), "CCLLLLL");
  EXPECT_EQ(Store().GetInt("Days"), 2);
}

// "Days" counts every claim; the cells marked claimed when the calendar starts are those of
// the running week, which starts over after each seventh claim.
TEST_F(Calendar, CellsShowTheRunningWeekWhateverTheLifetimeCount) {
  struct Case {
    int days, kitDay;
    const char* cells;
  };
  // The kit's day is the lifetime count modulo 7: 9 claims are one full week plus 2, giving
  // "CCALLLL", and 14 leave 0, giving a fresh week.
  for (Case c : {Case{0, 0, "ALLLLLL"}, Case{3, 3, "CCCALLL"}, Case{7, 0, "ALLLLLL"}, Case{9, 2, "CCALLLL"},
                 Case{14, 0, "ALLLLLL"}, Case{20, 6, "CCCCCCA"}}) {
    SCOPED_TRACE(c.days);
    EngineConfig cfg;
    cfg.clockStart = kStart;
    // Each case needs a new engine, because the calendar marks its claimed cells when it starts
    // and the previous case has already started it. The store is filled before Load here.
    StartEngine(cfg);
    Store().SetInt("Days", c.days);
    Store().SetInt("DailyRewards.LastDay", c.kitDay);
    // With no day claimed this week no date is written, and day 1 is open straight away.
    if (c.kitDay > 0) Store().SetString("DailyRewards.LastClaim", DeviceClock::Format(kStart - 25 * 3600));
    Load();
    Open();
    EXPECT_EQ(kit().AvailableDay(), c.kitDay + 1);
    EXPECT_EQ(Cells(), c.cells);
  }
}

TEST(RewardDisplay, ShowsTheSecondOnlyWhenTheStoredIdIsNonzero) {
  RegisterGameClasses();
  Engine engine;
  // The same engine and store serve all three rounds. The last 0 proves that an earlier nonzero id
  // leaves nothing behind.
  for (int id : {0, 1, 0}) {
    engine.Store().SetInt("DailyRewardID", id);
    Entity* panel = engine.Objects().CreateEntity("panel");
    // Kept inactive until both references are set, so the component makes its choice with them in
    // place. No frame is run afterwards: activation itself must switch the two children.
    panel->SetActive(false);
    auto* prefab = panel->AddComponent<RewardPrefab>();
    Entity* first = engine.Objects().CreateEntity("prefab1", panel);
    Entity* second = engine.Objects().CreateEntity("prefab2", panel);
    prefab->prefab1.Reset(first);
    prefab->prefab2.Reset(second);
    panel->SetActive(true);
    EXPECT_EQ(first->ActiveSelf(), id == 0) << id;
    EXPECT_EQ(second->ActiveSelf(), id != 0) << id;
  }
}

}  // namespace
}  // namespace outpost::test
