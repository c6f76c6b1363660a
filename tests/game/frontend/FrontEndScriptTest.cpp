// The console scripts of tests/data/scripts (the front end, a level paused after another): in
// process, and through the game binary as the acceptance run does.
#include "tests/game/frontend/FrontEndFixture.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/console/Console.h"

namespace outpost::test {
namespace {

std::string ScriptPath(const std::string& name) {
  return std::string(OUTPOST_CONTENT_DIR) + "/../tests/data/scripts/" + name + ".txt";
}

// A file that cannot be opened reads as an empty string, not an error, so the in-process test
// checks for empty text before running it.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class FrontEndScript : public FrontEndTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FrontEndScript, RunsInProcess) {
  std::string text = ReadText(ScriptPath(GetParam()));
  ASSERT_FALSE(text.empty()) << ScriptPath(GetParam());
  std::ostringstream out;
  Console console(*engine, out);
  ASSERT_TRUE(console.LoadStartScene(""));
  EXPECT_EQ(console.RunScript(text, GetParam()), Console::kOk) << out.str();
}

TEST_P(FrontEndScript, RunsThroughTheGameBinary) {
  // The process id and script name keep runs going on at the same time out of each other's save
  // folder.
  std::string runDir = (std::filesystem::temp_directory_path() /
                        ("outpost-frontend-script-" + std::to_string(::getpid()) + "-" + GetParam()))
                           .string();
  // Process ids are reused, so a folder left by an aborted run is cleared first.
  std::filesystem::remove_all(runDir);
  std::filesystem::create_directories(runDir);
  std::string cmd = "'" + std::string(OUTPOST_GAME_BINARY) + "' --headless --data '" + runDir +
                    "/save' --script '" + ScriptPath(GetParam()) + "' >'" + runDir + "/out' 2>'" + runDir +
                    "/err' </dev/null";
  int rc = std::system(cmd.c_str());
  // std::system returns a wait status: on Linux exit code 2 arrives as 512, and WEXITSTATUS turns
  // it back into 2. An abnormal end becomes -1, which cannot pass for 0.
  int status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  // EXPECT rather than ASSERT, so the folder is still removed after a failure.
  EXPECT_EQ(status, 0) << ReadText(runDir + "/out") << ReadText(runDir + "/err");
  std::filesystem::remove_all(runDir);
}

// Each name runs through both tests: three scripts, six runs.
INSTANTIATE_TEST_SUITE_P(Scripts, FrontEndScript,
                         ::testing::Values("frontend_first_run", "frontend_panels_and_matches",
                                           "level_team_match_paused_after_campaign"));

}  // namespace
}  // namespace outpost::test
