// The result screens: the reward and progress of a won level, the counting-up in real time,
// the mission failed screen and the free-mode result.
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "tests/game/level/LevelFixture.h"

#include "game/level/MissionCompleteHandler.h"
#include "game/level/freeModeComplete.h"

namespace outpost::test {
namespace {

using ResultScreens = LevelTest;

// The order matters: column i of a case's before and after rows belongs to key i. Campaign wins
// (mode 0) move the first four keys, melee wins (mode 2) the last four.
const char* const kProgressKeys[] = {"Env_1", "Env_2", "Env_3", "Env_4", "Env_21", "Env_22", "Env_23", "Env_24"};

// Opening the screen is what pays and records the win. No frame runs between SetActive and the
// checks, so reward and progress must both be stored during activation itself.
TEST_F(ResultScreens, AWonLevelPaysItsRewardAndAdvancesProgressByTheRules) {
  struct Case {
    int mode, env, level;
    int before[8];
    int after[8];
  } cases[] = {
      // a fresh campaign record: level 1 unlocks level 2 everywhere
      {0, 1, 1, {1, 1, 1, 1, 0, 0, 0, 0}, {2, 2, 2, 2, 0, 0, 0, 0}},
      // an older level changes nothing
      {0, 2, 2, {3, 3, 3, 3, 0, 0, 0, 0}, {3, 3, 3, 3, 0, 0, 0, 0}},
      // the newest level of any environment raises all four
      {0, 2, 3, {3, 3, 3, 3, 0, 0, 0, 0}, {4, 4, 4, 4, 0, 0, 0, 0}},
      {0, 4, 3, {3, 3, 3, 3, 0, 0, 0, 0}, {4, 4, 4, 4, 0, 0, 0, 0}},
      // melee keys count completed levels: level 1 on a fresh record makes them 1
      {2, 3, 1, {1, 1, 1, 1, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1}},
      {2, 1, 1, {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1}},
      // no environment: nothing moves
      {0, 0, 1, {1, 1, 1, 1, 0, 0, 0, 0}, {1, 1, 1, 1, 0, 0, 0, 0}},
  };
  // Indexed by level - 1, and it must agree with the rewards the test scene carries. A level 3 win
  // on a balance of 500 leaves 500 + 1500 = 2000. The case without an environment is still paid
  // its 1000, though its progress stays put.
  const int rewards[] = {1000, 1200, 1500};
  for (const Case& c : cases) {
    // The fixture is rebuilt for each case so that saved values and the scene of one case can't
    // leak into the next. The store is filled after this and before the level starts.
    SetUp();
    for (int i = 0; i < 8; ++i) Store().SetInt(kProgressKeys[i], c.before[i]);
    Store().SetInt("currentCash", 500);
    PlayStarted(c.mode, c.level, c.env);
    Get("Canvas/MissionComplete").SetActive(true);
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(Store().GetInt(kProgressKeys[i]), c.after[i])
          << kProgressKeys[i] << " after mode " << c.mode << " env " << c.env << " level " << c.level;
    EXPECT_EQ(Store().GetInt("currentCash"), 500 + rewards[c.level - 1]);
    TearDown();
  }
  // The loop ends on a TearDown, and gtest runs its own after the body, so the fixture has to be
  // set up once more to keep the calls paired.
  SetUp();
}

// The result screens pay through the helper that holds the balance under 999999999, so a
// balance near the int's end never wraps negative.
TEST_F(ResultScreens, PaymentsNearTheTopOfTheRangeAreHeld) {
  for (const char* screen : {"Canvas/MissionComplete", "Canvas/FreeMode"}) {
    SCOPED_TRACE(screen);
    SetUp();
    // This is 647 below the largest 32-bit int, 2147483647, so either payment, 1500 for level 3 or
    // 3000 for match type 2, would overflow a plain addition. The start already lies above the
    // cap, so paying brings the balance down to it.
    Store().SetInt("currentCash", 2147483000);
    if (std::string(screen) == "Canvas/FreeMode") {
      PlayStarted(4, 1, 1, 2);
      Lpm().KilledEnemies = 1;  // a run pays only with a kill
    } else {
      PlayStarted(0, 3);
    }
    Get(screen).SetActive(true);
    Frame();
    EXPECT_EQ(Store().GetInt("currentCash"), 999999999);
    TearDown();
  }
  SetUp();
}

// The stored balance and the label are separate: the store gets the exact reward at once, while
// the label climbs frame by frame and is for show.
TEST_F(ResultScreens, TheCashCountsUpInStepsOf500WithACoinAtEach) {
  Store().SetInt("currentCash", 0);
  PlayStarted(0, 2);  // the test level 2 pays 1200
  Get("Canvas/MissionComplete").SetActive(true);
  EXPECT_EQ(Store().GetInt("currentCash"), 1200) << "paid in full before the counting";
  auto* complete = Get("Canvas/MissionComplete").GetComponent<MissionCompleteHandler>();
  EXPECT_EQ(complete->getRewardedAmount, 1200);
  EXPECT_EQ(Label("Canvas/MissionComplete/cash"), "0");
  EXPECT_FALSE(Active("Canvas/crosshair"));
  // Holds the successive texts of the label without repeats, so the check depends on the order of
  // the values and not on how many frames each one stays up.
  std::vector<std::string> shown;
  for (int i = 0; i < 30; ++i) {
    Frame();
    if (shown.empty() || shown.back() != Label("Canvas/MissionComplete/cash"))
      shown.push_back(Label("Canvas/MissionComplete/cash"));
  }
  // The label moves in whole 500s until it reaches or passes the reward. For 1200 it goes 0, 500,
  // 1000, and since 1000 is still short, one more step ends it at 1500.
  EXPECT_EQ(shown, (std::vector<std::string>{"0", "500", "1000", "1500"})) << "the label ends above an odd reward";
  EXPECT_EQ(Store().GetInt("currentCash"), 1200);
}

// Pausing sets the time scale to 0, so counting that waited on scaled time would never move. The
// labels must still reach their totals here.
TEST_F(ResultScreens, KillsAndHeadshotsCountUpInRealTimeOnAPausedGame) {
  PlayStarted(0, 1);
  Lpm().KilledEnemies = 7;
  Lpm().headShots = 2;
  Lpm().minuteCount = 2;
  Lpm().secondsCount = 7.6f;
  Click("Canvas/pause");
  ASSERT_FLOAT_EQ(engine->GetTime().timeScale, 0);
  Get("Canvas/MissionComplete").SetActive(true);
  // 7.6 s rounds to 8, and the seconds are written without a leading zero.
  EXPECT_EQ(Label("Canvas/MissionComplete/time"), "2 : 8");
  // At 0.05 s a step, 0.3 s has room for about six steps, short of the 7 kills. The further 0.1 s
  // brings it to about eight, enough to finish.
  Seconds(0.3);
  EXPECT_NE(Label("Canvas/MissionComplete/kills"), "7") << "one step every 0.05 s of real time";
  EXPECT_NE(Label("Canvas/MissionComplete/kills"), "0");
  Seconds(0.1);
  EXPECT_EQ(Label("Canvas/MissionComplete/kills"), "7");
  EXPECT_EQ(Label("Canvas/MissionComplete/headshots"), "2");
  // More time after the total is reached shows that the count stops there and doesn't run past it.
  Seconds(0.5);
  EXPECT_EQ(Label("Canvas/MissionComplete/kills"), "7");
}

TEST_F(ResultScreens, TimeTextRoundsHalvesToEven) {
  PlayStarted(0, 1);
  Get("LevelPlacementManager").SetActive(false);  // as in team deathmatch
  Get("Canvas/MissionFailed").SetActive(true);
  EXPECT_EQ(Label("Canvas/MissionFailed/time"), "-") << "without an active placement manager the labels stay";
  // The labels are filled when the screen is activated, so it has to be closed before the next
  // activation can show new values.
  Get("Canvas/MissionFailed").SetActive(false);
  Get("LevelPlacementManager").SetActive(true);
  for (auto [seconds, text] : {std::pair{2.5f, "1 : 2"}, {3.5f, "1 : 4"}, {7.6f, "1 : 8"}}) {
    Lpm().minuteCount = 1;
    Lpm().secondsCount = seconds;
    Get("Canvas/MissionFailed").SetActive(true);
    EXPECT_EQ(Label("Canvas/MissionFailed/time"), text) << seconds;
    Get("Canvas/MissionFailed").SetActive(false);
  }
}

TEST_F(ResultScreens, MissionFailedCountsTheLevelOutsideTeamBattle) {
  PlayStarted(0, 1);
  Lpm().KilledEnemies = 3;
  Lpm().headShots = 1;
  Get("Canvas/MissionFailed").SetActive(true);
  Seconds(0.3);
  EXPECT_EQ(Label("Canvas/MissionFailed/kills"), "3");
  EXPECT_EQ(Label("Canvas/MissionFailed/headshots"), "1");
  // A fresh fixture, so the kills and label texts of the campaign run can't carry over into the
  // team battle half.
  SetUp();
  PlayStarted(1, 1);
  Get("Canvas/MissionFailed").SetActive(true);
  Seconds(0.3);
  EXPECT_EQ(Label("Canvas/MissionFailed/time"), "-") << "team battle leaves the labels as configured";
  EXPECT_EQ(Label("Canvas/MissionFailed/kills"), "0");
}

// Counting reads the current number back from the label's own text, so a text that can't be read
// as a number ends it. The text is replaced before the screen opens, so that the first step
// already meets it.
TEST_F(ResultScreens, ALabelThatIsNotANumberStopsItsCounting) {
  PlayStarted(0, 1);
  Lpm().KilledEnemies = 4;
  Get("Canvas/MissionComplete/kills").GetComponent<Text>()->SetText("many");
  Get("Canvas/MissionComplete").SetActive(true);
  Seconds(0.5);
  EXPECT_EQ(Label("Canvas/MissionComplete/kills"), "many");
  // Half a second would fit about ten steps. A single log line therefore shows that the counting
  // gave up and didn't retry at each step.
  EXPECT_EQ(LoggedCount("MissionCompleteHandler.killedEnemyCount: the label shows \"many\""), 1);
}

// Match types 0, 1 and 2 pay 1000, 2000 and 3000, and type 5 pays nothing. With more headshots
// than kills, as in 3 and 4, both labels show the headshots, while the stored best of 10 stays.
TEST_F(ResultScreens, FreeModeShowsKillsAgainstTheBestAndPaysByMatchType) {
  struct Case {
    int kills, headshots, best, tdm;
    const char *total, *shownBest;
    int storedBest, cash;
  } cases[] = {
      {12, 0, 10, 0, "12", "12", 12, 1000}, {5, 0, 10, 1, "5", "10", 10, 2000},
      {3, 4, 10, 2, "4", "4", 10, 3000},    {2, 0, 1, 5, "2", "2", 2, 0},
      // No kill, no pay, whatever the match type; the label says so.
      {0, 0, 10, 2, "0", "10", 10, 0},      {0, 0, 0, 0, "0", "0", 0, 0},
      {0, 2, 10, 0, "2", "2", 10, 0},       {1, 0, 10, 1, "1", "10", 10, 2000},
  };
  for (const Case& c : cases) {
    SetUp();
    // The saved "KilledEnemies" is the best result so far. The placement manager's field of the
    // same name, set below, is the count of the current run.
    Store().SetInt("KilledEnemies", c.best);
    Store().SetInt("currentCash", 100);
    PlayStarted(4, 1, 1, c.tdm);
    Lpm().KilledEnemies = c.kills;
    Lpm().headShots = c.headshots;
    Get("Canvas/FreeMode").SetActive(true);
    Frame();
    EXPECT_EQ(Label("Canvas/FreeMode/total"), c.total) << c.kills << " kills";
    EXPECT_EQ(Label("Canvas/FreeMode/best"), c.shownBest) << c.kills << " kills";
    EXPECT_EQ(Label("Canvas/FreeMode/headshots"), std::to_string(c.headshots));
    EXPECT_EQ(Store().GetInt("KilledEnemies"), c.storedBest);
    EXPECT_EQ(Store().GetInt("currentCash"), 100 + c.cash);
    // The condition groups as (cash or no kills). A run without a kill shows "0", but 2 kills in
    // match type 5 pay nothing and leave the label at its configured "-".
    EXPECT_EQ(Label("Canvas/FreeMode/reward"), c.cash || c.kills == 0 ? std::to_string(c.cash) : "-");
    TearDown();
  }
  SetUp();
}

// From match type 0 the button loads the level scene again with type 1 selected. Type 2 is the
// last in the chain, so from there it leads to the menu.
TEST_F(ResultScreens, FreeModeNextPlaysTheNextMatchTypeOrGoesHome) {
  PlayStarted(4, 1, 1, 0);
  Get("Canvas/FreeMode").SetActive(true);
  Frame();
  Click("Canvas/FreeMode/next");
  Frame();
  EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "level_shell");
  EXPECT_EQ(Holder().tdmID, 1);
  SetUp();
  PlayStarted(4, 1, 1, 2);
  Get("Canvas/FreeMode").SetActive(true);
  Frame();
  Click("Canvas/FreeMode/next");
  Frame();
  EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "MainMenu");
  EXPECT_EQ(Holder().tdmID, 2) << "the selection is kept on the way home";
}

// Checks the generated JSON against the registered classes first, then its numbers level by level,
// and finally plays level 100, the last entry of the tables.
TEST_F(ResultScreens, TheGeneratedTablesFitEveryLevelNumber) {
  WriteLevelScene(true);
  const Json tables = ReadJson(std::filesystem::path(OUTPOST_CONTENT_DIR) / "levels" / "LevelTables.json");
  for (auto& [cls, fields] : tables.items()) {
    const ClassInfo* info = Registry::Get().Find(cls);
    // An assert, because the next loop dereferences info and an unknown class name would give
    // null.
    ASSERT_NE(info, nullptr) << cls;
    for (auto& [name, values] : fields.items()) EXPECT_NE(info->FindField(name), nullptr) << cls << "." << name;
  }
  const Json& lpm = tables["LevelPlacementManager"];
  for (const char* perLevel : {"enemyToSpawnAtFirst", "EnemiesInlevel", "bossInLevel", "bombInLevel"})
    EXPECT_EQ(lpm[perLevel].size(), 100u) << perLevel;
  // Asserted because entry 99 is read further down as the reward for level 100.
  ASSERT_EQ(tables["MissionCompleteHandler"]["RewardedAmount"].size(), 100u);
  for (int l = 1; l <= 100; ++l) {
    const int first = lpm["enemyToSpawnAtFirst"][l - 1];
    // The bound uses integer division. Level 1 with a boss gives 0 + 3 - 1 = 2, so exactly one
    // soldier may stand there at first; level 100 without one gives 53, so at most 52.
    const int bosses = lpm["bossInLevel"][l - 1];
    // Fewer than the level's ordinary soldiers, so replacements (and the boss) still come.
    EXPECT_LT(first, l / 2 + 3 - bosses) << "level " << l;
    EXPECT_GE(first, 1) << "level " << l;
    // A level holds at most two bombs (the layouts' own agreement is the scene test's).
    EXPECT_GE(lpm["bombInLevel"][l - 1].get<int>(), 0) << "level " << l;
    EXPECT_LE(lpm["bombInLevel"][l - 1].get<int>(), 2) << "level " << l;
  }

  // Level 100 with the generated tables: paid, no next level, no progress change.
  Store().SetInt("currentCash", 0);
  // With the record at 100, level 100 counts as the newest level, the case that would normally
  // raise the keys by one. They must stay at 100 because no level follows.
  for (const char* k : {"Env_1", "Env_2", "Env_3", "Env_4"}) Store().SetInt(k, 100);
  PlayStarted(0, 100);
  EXPECT_TRUE(Active("LevelPlacementManager/Level100"));
  Get("Canvas/MissionComplete").SetActive(true);
  EXPECT_EQ(Store().GetInt("currentCash"), tables["MissionCompleteHandler"]["RewardedAmount"][99].get<int>());
  EXPECT_FALSE(Active("Canvas/MissionComplete/next"));
  EXPECT_EQ(Store().GetInt("Env_1"), 100);
  EXPECT_FALSE(Logged("no entry for level"));
}

// Lookup goes by the exact string, so the odd spellings are part of the contract with the scene
// data. Correcting one in the code alone would break the match.
TEST_F(ResultScreens, RegisteredNamesStayAsSceneDataHasThem) {
  const char* classes[] = {"StartGame",           "LevelManagerScript",     "EpisodeOneManagerScript",
                           "CanvasDisabler",      "MainCanvasController",   "MouseLock",
                           "LevelPlacementManager", "MissionCompleteHandler", "MissionFailedHandler",
                           "freeModeComplete"};
  for (const char* c : classes) EXPECT_NE(Registry::Get().Find(c), nullptr) << c;
  struct Member {
    const char *cls, *name;
    // True for a member registered as an operation, looked up with FindOp; false for a data field,
    // looked up with FindField.
    bool op;
  } members[] = {{"StartGame", "SRokieDamege", false},      {"StartGame", "deActivateObjets", false},
                 {"StartGame", "ImageDeatcivate", true},    {"StartGame", "Centuryspawner", false},
                 {"LevelManagerScript", "AudioList111", true}, {"LevelManagerScript", "PlyOnClickSound", true},
                 {"LevelManagerScript", "ISZoom", true},    {"EpisodeOneManagerScript", "DisbleCrossHair", true},
                 {"CanvasDisabler", "DisableCanvs", true},  {"LevelPlacementManager", "EnemiesInlevel", false},
                 {"LevelPlacementManager", "feebackpanel", false}, {"LevelPlacementManager", "OK", true},
                 {"freeModeComplete", "BestKillss", false}, {"freeModeComplete", "closebtn", true},
                 {"MissionCompleteHandler", "getRewardedAmount", false}};
  for (const Member& m : members) {
    const ClassInfo* info = Registry::Get().Find(m.cls);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(m.op ? info->FindOp(m.name) != nullptr : info->FindField(m.name) != nullptr) << m.cls << "." << m.name;
  }
}

}  // namespace
}  // namespace outpost::test
