// Whole sessions as the command line's --autoplay plays them: from a fresh save through the
// consent screen and the main menu into "Env_1", to the result screen and its payment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameClasses.h"
#include "game/autoplay/AutoplayRun.h"
#include "game/core/GameplayStatistic.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace outpost::test {
namespace {

struct Session {
  int status = -1;
  std::vector<Json> lines;
  std::string err;
  int ew = -1;
};

class AutoplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameClasses();
    DebugLog().SetEchoToStderr(false);
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');  // a parameterised test's "Name/0"
    dir = std::filesystem::temp_directory_path() / ("outpost-autoplay-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    DebugLog().SetEchoToStderr(true);
  }

  // `open`: the highest campaign level the save has unlocked before the run (0: a fresh save).
  Session Play(AutoplayOptions o, uint64_t seed = 7, int open = 0, const std::string& contentDir = "") {
    EngineConfig cfg;
    if (!contentDir.empty()) cfg.contentDir = contentDir;
    cfg.headless = true;
    cfg.seed = seed;
    cfg.dataDir = dir.string();
    cfg.clockStart = DeviceClock::Parse("2026-01-01T12:00:00");
    Engine engine(cfg);
    InstallPlatformModules(engine);
    if (open > 0) {
      // A save that has come that far: the first run's record, then the campaign keys.
      GameplayStatistic::InitialiseRecord(engine.Store());
      for (const char* key : {"Env_1", "Env_2", "Env_3", "Env_4"}) engine.Store().SetInt(key, open);
    }
    std::ostringstream out, err;
    Session s;
    s.status = RunAutoplay(engine, o, out, err);
    s.err = err.str();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) s.lines.push_back(Json::parse(line));
    s.ew = engine.Store().GetInt("EW", -1);
    return s;
  }

  std::filesystem::path dir;
};

// The first campaign level from a fresh save is won and paid, every campaign key moves to
// 2, and the next-level button leads into level 2, which comes to a result of its own.
TEST_F(AutoplayTest, WinsLevelOneThenGoesOnToLevelTwo) {
  AutoplayOptions o;
  o.mode = 0;
  o.level = 1;
  o.nextLevels = 1;
  o.maxSeconds = 400;
  Session s = Play(o);
  ASSERT_EQ(s.status, 0) << s.err;
  ASSERT_EQ(s.lines.size(), 2u) << s.err;
  const Json& first = s.lines[0];
  EXPECT_EQ(first["result"], "complete") << first.dump();
  EXPECT_EQ(first["level"], 1);
  EXPECT_EQ(first["cash_before"], 500);
  EXPECT_EQ(first["cash_after"], 500 + 1000) << "level 1 pays 1000";
  EXPECT_GE(first["kills"].get<int>(), 3);
  for (const char* key : {"Env_1", "Env_2", "Env_3", "Env_4"}) EXPECT_EQ(first["progress"][key], 2) << key;
  EXPECT_TRUE(first["progress"]["Env_21"].is_null()) << "melee progress is not written by a campaign win";
  const Json& second = s.lines[1];
  EXPECT_EQ(second["level"], 2);
  EXPECT_NE(second["result"], "timeout") << second.dump();
}

// A player who stands still loses, and nothing is paid or unlocked.
TEST_F(AutoplayTest, StandingStillLoses) {
  AutoplayOptions o;
  o.idle = true;
  o.maxSeconds = 300;
  Session s = Play(o);
  ASSERT_EQ(s.status, 0) << s.err;
  ASSERT_EQ(s.lines.size(), 1u);
  EXPECT_EQ(s.lines[0]["result"], "failed") << s.lines[0].dump();
  EXPECT_EQ(s.lines[0]["cash_after"], s.lines[0]["cash_before"]);
  EXPECT_EQ(s.lines[0]["progress"]["Env_1"], 1);
}

// A melee level is fought with the knife and counts melee progress on a win.
TEST_F(AutoplayTest, MeleeLevelWithTheKnife) {
  AutoplayOptions o;
  o.mode = 2;
  o.maxSeconds = 400;
  Session s = Play(o);
  ASSERT_EQ(s.status, 0) << s.err;
  ASSERT_EQ(s.lines.size(), 1u);
  EXPECT_EQ(s.ew, 10) << "melee levels store the knife";
  const Json& r = s.lines[0];
  EXPECT_NE(r["result"], "timeout") << r.dump();
  if (r["result"] == "complete") {
    EXPECT_EQ(r["progress"]["Env_21"], 1);
  }
}

// Free mode runs until the player dies; the panel pays by match type (expert: 2000).
TEST_F(AutoplayTest, FreeModeEndsAtDeathAndPaysByMatchType) {
  AutoplayOptions o;
  o.mode = 4;
  o.tdm = 1;
  o.maxSeconds = 600;
  Session s = Play(o);
  ASSERT_EQ(s.status, 0) << s.err;
  ASSERT_EQ(s.lines.size(), 1u);
  const Json& r = s.lines[0];
  EXPECT_EQ(r["result"], "free-mode-over") << r.dump();
  EXPECT_EQ(r["cash_after"].get<int>() - r["cash_before"].get<int>(), 2000);
  EXPECT_GE(r["kills"].get<int>(), 1);
  for (auto& [what, done] : r["objectives"].items()) EXPECT_EQ(done, 0) << what;
  EXPECT_TRUE(r["intro"].is_null()) << "free mode only fades in";
}

// Standing still in free mode until the soldiers win earns nothing, on any match type.
TEST_F(AutoplayTest, FreeModeStandingStillPaysNothing) {
  AutoplayOptions o;
  o.mode = 4;
  o.tdm = 2;
  o.idle = true;
  o.maxSeconds = 300;
  Session s = Play(o);
  ASSERT_EQ(s.status, 0) << s.err;
  ASSERT_EQ(s.lines.size(), 1u);
  const Json& r = s.lines[0];
  EXPECT_EQ(r["result"], "free-mode-over") << r.dump();
  EXPECT_EQ(r["kills"], 0);
  EXPECT_EQ(r["cash_after"], r["cash_before"]) << r.dump();
}

// A team deathmatch that the player sits out is fought to its end by the two sides: on every
// match type one side reaches that type's target before its clock (100 in 20 minutes, 110
// in 23, 120 in 25), the line says "won" or "lost" by the leader, and the lifetime
// statistics hold this one match.
struct MatchType {
  int tdm, target, minutes;
};
void PrintTo(const MatchType& c, std::ostream* os) { *os << "match type " << c.tdm; }
class TeamDeathmatchAutoplay : public AutoplayTest, public ::testing::WithParamInterface<MatchType> {};

TEST_P(TeamDeathmatchAutoplay, IsFoughtToTheTargetOfItsMatchType) {
  const MatchType c = GetParam();
  AutoplayOptions o;
  o.mode = 3;
  o.tdm = c.tdm;
  o.idle = true;
  o.maxSeconds = 60.0 * c.minutes + 120;
  Session s = Play(o);
  ASSERT_EQ(s.status, 0) << s.err;
  ASSERT_EQ(s.lines.size(), 1u);
  const Json& r = s.lines[0];
  const int ours = r["player_points"], theirs = r["enemy_points"];
  ASSERT_TRUE(r["result"] == "won" || r["result"] == "lost") << r.dump();
  EXPECT_EQ(r["result"] == "won", ours > theirs) << r.dump();
  EXPECT_EQ(std::max(ours, theirs), c.target) << r.dump();
  EXPECT_LT(r["seconds"].get<double>(), 60.0 * c.minutes);
  EXPECT_EQ(r["points"], 0);
  EXPECT_EQ(r["deaths"], 0);
  const Json& life = r["lifetime"];
  EXPECT_EQ(life["TotalBattles"], 1);
  EXPECT_EQ(life["TotalWin"].get<int>() + life["TotalLost"].get<int>(), 1);
  EXPECT_EQ(life["TotalWin"], r["result"] == "won" ? 1 : 0);
  EXPECT_EQ(life["TDMKills"], 0);
}

INSTANTIATE_TEST_SUITE_P(MatchTypes, TeamDeathmatchAutoplay,
                         ::testing::Values(MatchType{0, 100, 20}, MatchType{1, 110, 23}, MatchType{2, 120, 25}));

// The autopilot plays a team battle to its result, each death counted once, its kills and
// streaks stored as the line reports them. With med kits it usually lives through the match;
// the respawn itself is driven in the team-match tests.
TEST_F(AutoplayTest, TeamBattleIsPlayedToItsResultWithItsDeathsAndStatisticsStored) {
  AutoplayOptions o;
  o.mode = 1;
  o.maxSeconds = 700;
  Session s = Play(o);
  ASSERT_EQ(s.status, 0) << s.err;
  ASSERT_EQ(s.lines.size(), 1u);
  const Json& r = s.lines[0];
  ASSERT_TRUE(r["result"] == "won" || r["result"] == "lost" || r["result"] == "draw") << r.dump();
  const Json& life = r["lifetime"];
  EXPECT_EQ(life["TotalDeath"], r["deaths"]);
  EXPECT_EQ(life["TDMKills"], r["points"]);
  EXPECT_EQ(life["TotalDobuleKills"], r["double"]);
  EXPECT_EQ(life["TotalPentaKills"], r["penta"]);
  EXPECT_GE(r["points"].get<int>(), r["kills"].get<int>());
  EXPECT_EQ(life["TotalWin"].get<int>() + life["TotalLost"].get<int>() + life["TotalDraw"].get<int>(), 1);
  if (r["result"] == "won") {
    EXPECT_GT(r["cash_after"].get<int>(), r["cash_before"].get<int>()) << "the match reward was taken";
  }
}

// --max-seconds ends a team match that has no result yet: the line says "timeout" with the
// match's keys, and no result is counted.
TEST_F(AutoplayTest, ATeamMatchWithoutAResultEndsAtMaxSeconds) {
  AutoplayOptions o;
  o.mode = 1;
  o.idle = true;
  o.maxSeconds = 45;
  Session s = Play(o);
  ASSERT_EQ(s.status, 0) << s.err;
  ASSERT_EQ(s.lines.size(), 1u);
  const Json& r = s.lines[0];
  EXPECT_EQ(r["result"], "timeout") << r.dump();
  for (const char* key : {"player_points", "enemy_points", "points", "double", "triple", "quadro", "penta", "deaths"})
    EXPECT_TRUE(r.contains(key)) << key;
  const Json& life = r["lifetime"];
  EXPECT_EQ(life["TotalWin"].get<int>() + life["TotalLost"].get<int>() + life["TotalDraw"].get<int>(), 0);
  EXPECT_EQ(life["TotalBattles"], 1);
}

// An environment whose scene holds no level leaves the run in the menu, which says why; the
// run names that cause and plays nothing. The game's content with "Env_2" emptied:
TEST_F(AutoplayTest, AnEnvironmentWithoutLevelsIsReportedWithItsCause) {
  namespace fs = std::filesystem;
  const fs::path content = dir.string() + "-content", real = OUTPOST_CONTENT_DIR;
  fs::remove_all(content);
  fs::create_directories(content / "scenes");
  for (const auto& entry : fs::directory_iterator(real))
    if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), content / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(real / "scenes"))
    if (entry.is_regular_file()) fs::create_symlink(entry.path(), content / "scenes" / entry.path().filename());
  fs::remove(content / "scenes" / "Env_2.json");
  std::ofstream(content / "scenes" / "Env_2.json") << R"({"name": "Env_2", "objects": []})";
  for (int mode : {0, 3}) {
    AutoplayOptions o;
    o.mode = mode;
    o.env = 2;
    Session s = Play(o, 7, 0, content.string());
    EXPECT_EQ(s.status, 2) << "mode " << mode;
    EXPECT_NE(s.err.find("environment 2 did not load: Env_2 cannot be played: it holds no level yet"), std::string::npos)
        << s.err;
    EXPECT_TRUE(s.lines.empty());
    std::filesystem::remove_all(dir);
  }
  fs::remove_all(content);
}

// Each of the other environments from the menu's own buttons, in every mode, from a fresh save:
// level 1 of the campaign and of the melee levels, free mode, a team battle and a team
// deathmatch each come to a result in that environment's scene (no timeout).
class EnvironmentAutoplay : public AutoplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(EnvironmentAutoplay, EveryModeEndsWithAResult) {
  const int env = GetParam();
  for (int mode = 0; mode <= 4; ++mode) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    AutoplayOptions o;
    o.mode = mode;
    o.env = env;
    o.maxSeconds = 600;
    Session s = Play(o);
    ASSERT_EQ(s.status, 0) << s.err;
    ASSERT_EQ(s.lines.size(), 1u);
    const Json& r = s.lines[0];
    EXPECT_EQ(r["env"], env);
    const std::string result = r["result"];
    if (mode == 0 || mode == 2)
      EXPECT_TRUE(result == "complete" || result == "failed") << r.dump();
    else if (mode == 4)
      EXPECT_EQ(result, "free-mode-over") << r.dump();
    else
      EXPECT_TRUE(result == "won" || result == "lost" || result == "draw" || result == "failed") << r.dump();
    std::filesystem::remove_all(dir);
  }
}

INSTANTIATE_TEST_SUITE_P(Places, EnvironmentAutoplay, ::testing::Values(2, 3, 4),
                         [](const auto& p) { return "Env_" + std::to_string(p.param); });

// A level that is still locked in the list cannot be chosen: the run says so.
TEST_F(AutoplayTest, ALockedLevelIsRefused) {
  AutoplayOptions o;
  o.level = 7;
  Session s = Play(o);
  EXPECT_EQ(s.status, 2);
  EXPECT_NE(s.err.find("level 7"), std::string::npos) << s.err;
  EXPECT_TRUE(s.lines.empty());
}

// The objective levels of environment 1, each won as a player would: one bomb planted and
// detonated (level 6), two (7), a waypoint chain to a bomb site (8), the door zone after the
// last kill (9), the boss level (10, its intro skipped here), a key and then the door (12).
TEST_F(AutoplayTest, WinsTheObjectiveLevels) {
  struct Case {
    int level;
    bool skip;
    int bombs, doors, keys, waypointsAtLeast;
    Json intro;
  };
  const Case cases[] = {{6, false, 1, 0, 0, 0, "watched"},  {7, false, 2, 0, 0, 0, nullptr},
                        {8, false, 1, 0, 0, 2, "watched"},  {9, false, 0, 1, 0, 0, nullptr},
                        {10, true, 0, 0, 0, 0, "skipped"},  {12, false, 0, 1, 1, 0, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    std::filesystem::remove_all(dir);
    AutoplayOptions o;
    o.level = c.level;
    o.skipIntros = c.skip;
    o.maxSeconds = 200;
    Session s = Play(o, 7, 12);
    ASSERT_EQ(s.status, 0) << s.err;
    ASSERT_EQ(s.lines.size(), 1u) << s.err;
    const Json& r = s.lines[0];
    EXPECT_EQ(r["level"], c.level);
    EXPECT_EQ(r["result"], "complete") << r.dump();
    const Json& done = r["objectives"];
    EXPECT_EQ(done["bombs_planted"], c.bombs) << r.dump();
    EXPECT_EQ(done["doors_opened"], c.doors) << r.dump();
    EXPECT_EQ(done["keys"], c.keys) << r.dump();
    EXPECT_GE(done["waypoints"].get<int>(), c.waypointsAtLeast) << r.dump();
    EXPECT_EQ(r["intro"], c.intro) << r.dump();
    EXPECT_FALSE(r["ran_dry"].get<bool>()) << r.dump();
    EXPECT_EQ(r["progress"]["Env_1"], std::max(12, c.level + 1));
  }
}

// The long levels come to their result screen, won or lost, without the gun in hand ever
// running dry: their crates give the rounds back.
TEST_F(AutoplayTest, LevelsFiftyAndAHundredEndWithRoundsToSpare) {
  for (int level : {50, 100}) {
    SCOPED_TRACE("level " + std::to_string(level));
    std::filesystem::remove_all(dir);
    AutoplayOptions o;
    o.level = level;
    o.maxSeconds = 400;
    Session s = Play(o, 7, 100);
    ASSERT_EQ(s.status, 0) << s.err;
    ASSERT_EQ(s.lines.size(), 1u) << s.err;
    const Json& r = s.lines[0];
    EXPECT_TRUE(r["result"] == "complete" || r["result"] == "failed") << r.dump();
    EXPECT_GE(r["kills"].get<int>(), 15) << "a long fight: " << r.dump();
    EXPECT_FALSE(r["ran_dry"].get<bool>()) << r.dump();
    EXPECT_GT(r["rounds_left"].get<int>(), 0) << r.dump();
    EXPECT_GE(r["objectives"]["crates"].get<int>(), 1) << r.dump();
  }
}

}  // namespace
}  // namespace outpost::test
