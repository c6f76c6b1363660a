// The game binary run as the acceptance tests run it: --headless --script on temp files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace outpost {
namespace {

namespace fs = std::filesystem;

// The value is built from adjacent string literals, so OUTPOST_CONTENT_DIR has to be a literal
// itself. That also lets a test splice the macro into a longer quoted option such as --content
// '...'.
#define OUTPOST_CONSOLE_TEST_CONTENT OUTPOST_CONTENT_DIR "/../tests/data/console"

// A status of -1 means the command did not end by a normal exit, so it can't be mistaken for one
// of the game's own statuses.
struct Result {
  int status = -1;
  std::string out, err;
};

// Each test works in a folder of its own that holds its scripts, its save and the captured output.
// Game() runs one process to its end, and Script() adds the save folder and a script file. Several
// runs in one test share that folder, so a later run starts from what the earlier one saved.
class ConsoleBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test name together keep tests that run at the same time out of each
    // other's folders.
    dir_ = fs::temp_directory_path() / ("outpost-console-" + std::to_string(getpid()) + "-" + info->name());
    // Process ids are reused, so a folder left by an interrupted run could carry an old save into
    // this test.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Write(const std::string& name, const std::string& text) const {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed to the game.
    std::ofstream(Path(name), std::ios::binary) << text;
    return Path(name);
  }
  // A file that can't be opened reads as an empty string, so a missing output file shows up as a
  // failed text comparison.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // Runs the game with `args` (already quoted where needed); `env` goes before the command.
  Result Game(const std::string& args, const std::string& env = "", const std::string& stdinFile = "") const {
    // The two streams go to separate files so that tests can tell them apart, and each run
    // overwrites the files of the one before. Without an input file stdin is /dev/null, so a game
    // that reads it meets end of file instead of waiting on the terminal.
    std::string cmd = env + " '" + std::string(OUTPOST_GAME_BINARY) + "' " + args + " >'" + Path("stdout") + "' 2>'" +
                      Path("stderr") + "'" + (stdinFile.empty() ? " </dev/null" : " <'" + stdinFile + "'");
    Result r;
    int rc = std::system(cmd.c_str());
    // std::system returns a wait status, not an exit code. The code has to be unpacked, and it has
    // a meaning just when the process exited normally.
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = Read(Path("stdout"));
    r.err = Read(Path("stderr"));
    return r;
  }
  // A headless run of `script` with the save in this test's folder.
  Result Script(const std::string& script, const std::string& extra = "") const {
    // s.txt is rewritten by each call while the save folder stays. A test that needs a fresh start
    // has to remove the save itself.
    return Game("--headless --data '" + Path("save") + "' --script '" + Write("s.txt", script) + "' " + extra);
  }

  fs::path dir_;
};

// Three runs share one save: the first aborts in mid-frame, the second reads what survived and
// sets one more pref, and the third checks that a normal exit stored it.
TEST_F(ConsoleBinaryTest, AbortLosesOnlyTheFrameInProgress) {
  // "frames 1" completes a frame and so commits int 1 and the string. The later int 3 and the pref
  // "lost" belong to the frame in progress: get already shows the 3, but the abort drops both.
  Result first = Script(
      "set pref kept int 1\n"
      "set pref kept string yes\n"
      "frames 1\n"
      "set pref lost int 2\n"
      "set pref kept int 3\n"
      "get pref kept\n"
      "abort\n"
      "set pref after int 4\n");
  // 134 is 128 + 6, the status a shell gives for a command ended by signal 6, SIGABRT.
  EXPECT_EQ(first.status, 134);
  EXPECT_EQ(first.out, "pref kept = int 3, string \"yes\"\n");  // printed before the abort
  // The pref holds an int and a string under one key, and an expect passes when either of them
  // equals the value, so both 1 and "yes" match.
  Result second = Script(
      "expect get pref kept == 1\n"
      "expect get pref kept == \"yes\"\n"
      "expect get pref lost == missing\n"
      "expect get pref after == missing\n"
      "set pref atExit float 0.5\n");  // no frame: the shutdown commits it
  EXPECT_EQ(second.status, 0) << second.out;
  Result third = Script("expect get pref atExit == 0.5\n");
  EXPECT_EQ(third.status, 0) << third.out;
}

// The statuses are a contract with whatever calls the game: 0 for success, 1 for a failed expect,
// 2 for a script error or a bad option.
TEST_F(ConsoleBinaryTest, ExitStatuses) {
  const std::string plain = "--content '" OUTPOST_CONSOLE_TEST_CONTENT "'";
  struct Case {
    const char* script;
    std::string extra;
    int status;
    const char* printed;  // a part of stdout, or of stderr for usage errors
  };
  // A failed expect doesn't end the script, so the second row reaches its passing last line and
  // still exits with 1. An error does end it, and gives 2. The rows without a script test the
  // command line, where the option alone decides the status.
  const Case cases[] = {
      {"expect get scene == ConsolePlain\nexpect get active Shop/Label == false\n", plain, 0, ""},
      {"expect get pref currentCash == 500\nexpect get scene ~ ^Console\n", plain, 1,
       "s.txt:1: expect failed: get pref currentCash: expected 500, got missing\n"},
      {"frames 1\nclik Canvas\nexpect get pref x == 1\n", plain, 2, "s.txt:2: error: unknown command \"clik\"\n"},
      {"get active Label\n", plain, 2, "matches 2 objects"},
      {"get active Nowhere\n", plain, 2, "no object matches \"Nowhere\""},
      {"click Canvas/Main Panel/ModeSelect(2)\n", plain, 2, "has no Button or Toggle to click"},
      {"get field UserStatsHolder.modeID\nget field UserStatsHolder.selectedWeaponOneName\n", plain, 0,
       "field UserStatsHolder.modeID = 2\nfield UserStatsHolder.selectedWeaponOneName = \"AK 47\"\n"},
      {"expect get scene == MainMenu\n", plain + " --scene Nowhere", 2, "the start scene \"Nowhere\" could not be loaded"},
      {"", "--bogus", 2, "unknown option \"--bogus\""},
      {"", "--dt 0", 2, "--dt must be"},
      {"", "--seed -1", 2, "--seed must be"},
      {"", "--clock yesterday", 2, "--clock must be"},
      {"", "--scene", 2, "--scene needs a value"},
      {"", "--help", 0, "usage: outpost-strike"},
  };
  for (const Case& c : cases) {
    Result r = Script(c.script, c.extra);
    EXPECT_EQ(r.status, c.status) << c.script << c.extra << "\n" << r.out << r.err;
    // Both streams are searched as one text, so a row doesn't say which stream its message belongs
    // on.
    EXPECT_NE((r.out + r.err).find(c.printed), std::string::npos) << c.script << c.extra << "\n" << r.out << r.err;
  }
  // Game() is called directly because Script() would create the file whose absence is tested here.
  Result missing = Game("--headless --script '" + Path("none.txt") + "'");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("cannot read the script"), std::string::npos);
}

// The build's identity, and the content a binary in the build tree reads: the tree's own (an
// installed copy reads the one beside it: tools/package-smoke.sh checks that).
TEST_F(ConsoleBinaryTest, VersionNamesTheCommitAndTheContentInUse) {
  Result r = Game("--version");
  EXPECT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  // The commit is twelve hex digits, with -dirty after them or not, or the word unknown. For
  // example "outpost-strike 1.2.3 (commit 0123456789ab-dirty)" matches. regex_match has to cover
  // the whole line, so extra text fails too.
  EXPECT_TRUE(std::regex_match(first, std::regex(R"(outpost-strike \d+\.\d+\.\d+ \(commit ([0-9a-f]{12}(-dirty)?|unknown)\))")))
      << first;
  // The folder is whatever follows the first space, so it may contain spaces itself. Comparing
  // paths instead of strings ignores differences such as a doubled slash.
  EXPECT_EQ(fs::path(second.substr(second.find(' ') + 1)), fs::path(OUTPOST_CONTENT_DIR)) << second;
  // --version takes no value, so giving it one is a usage error.
  EXPECT_EQ(Game("--version=1").status, 2);
}

TEST_F(ConsoleBinaryTest, OptionsReachTheEngine) {
  // At 0.1 seconds a frame, "wait 1" runs 10 frames and moves the clock by one second. "clock
  // advance 2" adds two hours, which makes 12:00:00 into 14:00:01.
  Result r = Script("get scene\nget clock\nwait 1\nget frame\nclock advance 2\nget clock\n", "--dt 0.1");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "scene = \"Consent\"\nclock = \"2026-01-01 12:00:00\"\nframe = 10\nclock = \"2026-01-01 14:00:01\"\n");

  r = Script("get clock\n", "--clock 2030-05-06T07:08:09Z --content '" OUTPOST_CONSOLE_TEST_CONTENT "' --scene ConsolePlain");
  EXPECT_EQ(r.out, "clock = \"2030-05-06 07:08:09\"\n");

  // A load that fails is a script error, hence status 2, and the engine's own line about it has to
  // arrive in the file named by --log.
  r = Script("load Nowhere\n", "--log '" + Path("debug.log") + "'");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(Read(Path("debug.log")).find("Engine: scene \"Nowhere\" not loaded"), std::string::npos);

  // "--script -" reads the script from stdin, which is redirected from in.txt here. The expect
  // also shows that no frame has run before the first script line, and as it passes it prints
  // nothing.
  r = Game("--headless --data '" + Path("save") + "' --script -", "",
           Write("in.txt", "get scene\nexpect get frame == 0\n"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "scene = \"Consent\"\n");
}

TEST_F(ConsoleBinaryTest, TheDefaultSaveFolderFollowsTheDataHome) {
  const std::string script = Write("s.txt", "set pref a int 1\nframes 1\n");
  // There is no --data here, so the game picks the folder. XDG_DATA_HOME has to win over HOME, and
  // nothing may appear under HOME's .local.
  Result r = Game("--headless --script '" + script + "'",
                  "env XDG_DATA_HOME='" + Path("xdg") + "' HOME='" + Path("home") + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  // is_empty throws for a path that doesn't exist, so this line fails both when the folder is
  // missing and when nothing was saved in it.
  EXPECT_FALSE(fs::is_empty(dir_ / "xdg" / "outpost-strike"));
  EXPECT_FALSE(fs::exists(dir_ / "home" / ".local"));

  // "env -u" removes a value inherited from the caller's environment, which would otherwise be
  // used before HOME. Without it the game has to fall back to .local/share under HOME.
  r = Game("--headless --script '" + script + "'", "env -u XDG_DATA_HOME HOME='" + Path("home") + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(fs::is_empty(dir_ / "home" / ".local" / "share" / "outpost-strike"));
}

TEST_F(ConsoleBinaryTest, SameScriptSeedAndDataGiveTheSameOutput) {
  // The script touches the tree, fields, time, the clock and prefs, and its last expect fails on
  // purpose so that the failure report is compared as well.
  const std::string script =
      "tree\n"
      "get field UserStatsHolder.modeID\n"
      "set field UserStatsHolder.modeID 3\n"
      "wait 2.5\n"
      "get time\n"
      "get clock\n"
      "set pref runs int 1\n"
      "clock advance 30\n"
      "get clock\n"
      "get pref runs\n"
      "expect get pref nothing == 1\n";
  const std::string args = "--seed 7 --content '" OUTPOST_CONSOLE_TEST_CONTENT "'";
  Result a = Script(script, args);
  // The first run leaves a pref in the save. Without this the second run would start from
  // different data and the comparison would prove less.
  fs::remove_all(dir_ / "save");
  Result b = Script(script, args);
  EXPECT_EQ(a.status, 1);
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(a.err, b.err);
  EXPECT_NE(a.out.find("Holder [active] UserStatsHolder"), std::string::npos) << a.out;

  // The game's own start scene, whatever it holds.
  fs::remove_all(dir_ / "save");
  // The tree is printed twice, after three seconds and again 30 frames later, so runs that drift
  // apart while the scene plays are noticed too.
  Result c = Script("wait 3\ntree\nframes 30\ntree\n", "--seed 7");
  fs::remove_all(dir_ / "save");
  Result d = Script("wait 3\ntree\nframes 30\ntree\n", "--seed 7");
  EXPECT_EQ(c.status, 0) << c.out << c.err;
  EXPECT_EQ(c.out, d.out);
  EXPECT_EQ(c.err, d.err);
}

}  // namespace
}  // namespace outpost
