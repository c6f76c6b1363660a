// Replays as a player meets them: a level the autoplay played (--record FILE) plays again
// with --replay FILE to the same JSON line, and a file that was changed, comes from another
// build, or no longer plays as it was recorded says so instead of showing another game.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/ReplayFile.h"

namespace outpost {
namespace {

namespace fs = std::filesystem;

struct Ran {
  int status = -1;
  std::string out, err;
};

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("outpost-replay-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  Ran Game(const std::string& args, const std::string& tag) const {
    const std::string out = Path(tag + ".out"), err = Path(tag + ".err");
    const std::string cmd = "'" + std::string(OUTPOST_GAME_BINARY) + "' " + args + " >'" + out + "' 2>'" + err + "' </dev/null";
    const int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, Read(out), Read(err)};
  }
  // The autoplay of `args` with a fresh save, its replay written to `replay`.
  Ran Record(const std::string& args, const std::string& replay) const {
    fs::remove_all(Path("save-" + replay));
    return Game("--headless --autoplay " + args + " --data '" + Path("save-" + replay) + "' --record '" + Path(replay) + "'",
                replay + "-rec");
  }
  Ran Play(const std::string& replay) const { return Game("--headless --replay '" + Path(replay) + "'", replay + "-play"); }

  fs::path dir_;
};

// Eight seeds over every mode and environment: the level played again from its input alone
// comes to the same line, kills, result, cash and progress included.
TEST_F(ReplayTest, ARecordedLevelReplaysToTheSameLine) {
  const char* runs[] = {
      "--seed 1",         "--seed 2 --env 2",         "--seed 3 --env 3 --skip-intros", "--seed 4 --env 4",
      "--seed 5 --mode 1", "--seed 6 --mode 2 --env 2", "--seed 7 --mode 4",              "--seed 8 --mode 3 --env 3",
  };
  int n = 0;
  for (const char* args : runs) {
    const std::string name = "r" + std::to_string(++n) + ".replay";
    Ran rec = Record(args, name);
    ASSERT_EQ(rec.status, 0) << args << "\n" << rec.err;
    Ran play = Play(name);
    EXPECT_EQ(play.status, 0) << args << "\n" << play.err;
    EXPECT_EQ(play.out, rec.out) << args;
  }
}

// The save folder keeps the levels the autoplay played, newest first; a replay never touches
// the save it was recorded over (it plays on a save of its own, in memory).
TEST_F(ReplayTest, TheSaveFolderKeepsTheLevelsPlayedAndAReplayLeavesTheSaveAlone) {
  Ran rec = Record("--seed 3 --next-levels 1", "two.replay");
  ASSERT_EQ(rec.status, 0) << rec.err;
  const fs::path kept = Path("save-two.replay") + "/replays";
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(kept)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_NE(names[0].find("-mode0-env1-level1"), std::string::npos) << names[0];
  EXPECT_NE(names[1].find("-mode0-env1-level2"), std::string::npos) << names[1];
  // The second level's line is the second replay's.
  const std::string second = rec.out.substr(rec.out.find('\n') + 1);
  fs::copy_file(kept / names[1], Path("second.replay"));
  const auto saveBefore = fs::last_write_time(Path("save-two.replay") + "/save.db");
  Ran play = Play("second.replay");
  EXPECT_EQ(play.status, 0) << play.err;
  EXPECT_EQ(play.out, second);
  EXPECT_EQ(fs::last_write_time(Path("save-two.replay") + "/save.db"), saveBefore);
}

// What is refused, and how it is told: a changed byte, a file cut short, something that is no
// replay, one from another build or other game data; and a replay whose input no longer plays
// the level as recorded (the digests along the way differ) is stopped where it parts.
TEST_F(ReplayTest, AChangedOrForeignReplayIsRefusedAndADivergingOneIsStopped) {
  Ran rec = Record("--seed 2 --max-seconds 20", "base.replay");
  ASSERT_EQ(rec.status, 0) << rec.err;
  const std::string text = Read(Path("base.replay"));
  auto write = [&](const std::string& name, const std::string& body) { std::ofstream(Path(name), std::ios::binary) << body; };

  std::string changed = text;
  const size_t at = changed.find("\"Horizontal\",0,");
  ASSERT_NE(at, std::string::npos);
  changed.replace(at, 15, "\"Horizontal\",1,");
  write("changed.replay", changed);
  write("cut.replay", text.substr(0, text.size() / 2));
  write("other.replay", "{\"mode\": 0}\n");

  Replay r;
  std::string error;
  ASSERT_TRUE(ReadReplay(Path("base.replay"), r, error)) << error;
  Replay old = r;
  old.build.commit = "0123456789ab";
  ASSERT_FALSE(WriteReplay(old, Path("old.replay")));
  Replay otherData = r;
  otherData.build.content = "ffffffffffffffff";
  ASSERT_FALSE(WriteReplay(otherData, Path("data.replay")));
  // Genuine, but the player turned the other way after the intro: the level goes elsewhere.
  Replay steered = r;
  for (TapeEvent& e : steered.events)
    if (e.frame >= 400 && e.kind == TapeKind::AxisDelta) e.x = -e.x;
  ASSERT_FALSE(WriteReplay(steered, Path("steered.replay")));

  struct Case {
    const char* file;
    int status;
    const char* told;
  };
  const Case cases[] = {
      {"changed.replay", 2, "is damaged or was changed after it was recorded"},
      {"cut.replay", 2, "is not a replay"},
      {"other.replay", 2, "is not a replay"},
      {"missing.replay", 2, "cannot read"},
      {"old.replay", 2, "was recorded by build"},
      {"data.replay", 2, "with other game data"},
      {"steered.replay", 1, "the level came out other than it was recorded after frame"},
  };
  for (const Case& c : cases) {
    Ran play = Play(c.file);
    EXPECT_EQ(play.status, c.status) << c.file << "\n" << play.err;
    EXPECT_NE(play.err.find(c.told), std::string::npos) << c.file << "\n" << play.err;
    EXPECT_EQ(play.out, "") << c.file;
  }
  // The untouched file still plays.
  EXPECT_EQ(Play("base.replay").out, rec.out);
}

}  // namespace
}  // namespace outpost
