// A replay watched in the window build: the level the autoplay played headless is played again
// from its input while the window draws it, and comes to the same line (the same kills, the
// same result) as headless.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/render/RenderTestWindow.h"

namespace outpost::render {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int RunTo(const std::string& args, const std::string& out) {
  const std::string cmd = "'" + std::string(OUTPOST_GAME_BINARY) + "' " + args + " >'" + out + "' 2>'" + out + ".err' </dev/null";
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(ReplayWindowTest, AReplayWatchedInTheWindowComesToTheLineItHadHeadless) {
  std::string why;
  if (!testing::SharedWindow(why)) GTEST_SKIP() << "no OpenGL context: " << why;
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string dir = ::testing::TempDir() + "outpost-replay-window-" + std::to_string(::getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // The low graphics preset (kept in the save, so in the replay's too): the window's frames
  // come from the replay, not from the clock, but a quick frame keeps the test short. The
  // first 20 s of the level, its intro skipped, hold a bomb set and two kills.
  std::ofstream(dir + "/prefs.txt") << "set pref gfxShadows int 0\nset pref gfxRenderScale int 50\n";
  ASSERT_EQ(RunTo("--headless --data '" + dir + "/save' --script '" + dir + "/prefs.txt'", dir + "/prefs.out"), 0);
  ASSERT_EQ(RunTo("--headless --autoplay --seed 7 --skip-intros --max-seconds 20 --data '" + dir + "/save' --record '" +
                      dir + "/level.replay'",
                  dir + "/headless.out"),
            0)
      << ReadAll(dir + "/headless.out.err");
  const std::string headless = ReadAll(dir + "/headless.out");
  ASSERT_NE(headless.find("\"kills\":2"), std::string::npos) << headless;

  ASSERT_EQ(RunTo("--replay '" + dir + "/level.replay' --no-vsync --max-fps 0 --size 640x360", dir + "/window.out"), 0)
      << ReadAll(dir + "/window.out.err");
  EXPECT_EQ(ReadAll(dir + "/window.out"), headless);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace outpost::render
