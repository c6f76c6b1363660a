// The player is told about the save in the main menu: a recovered file, a read-only folder or
// file, a full disk. Each run goes from the consent screen into the menu as a player would,
// on a save made by two earlier runs (so its good copy holds the first one's cash).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "game/GameClasses.h"
#include "game/autoplay/AutoplayRun.h"
#include "platform/PlatformModules.h"
#include "platform/console/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "tests/platform/store/MountSandbox.h"

namespace outpost::test {
namespace {

namespace fs = std::filesystem;

EngineConfig Config(const std::string& dataDir) {
  EngineConfig cfg;
  cfg.headless = true;
  cfg.seed = 7;
  cfg.dataDir = dataDir;
  cfg.clockStart = DeviceClock::Parse("2026-01-01T12:00:00");
  return cfg;
}

// Runs a console script from the consent screen; what failed, or nothing.
std::string RunScript(const std::string& dataDir, const std::string& script) {
  RegisterGameClasses();
  Engine engine(Config(dataDir));
  InstallPlatformModules(engine);
  std::ostringstream out;
  Console console(engine, out);
  if (!console.LoadStartScene("")) return "no start scene";
  const int status = console.RunScript(script, "notice.txt");
  return status == Console::kOk ? std::string() : out.str();
}

// Two runs into the menu: 500 cash after the first (its good copy), 1000 after the second.
std::string MakeSave(const std::string& dataDir) {
  std::string failed = RunScript(dataDir,
                           "click Yes\n"
                           "frames 2\n"
                           "expect get scene == MainMenu\n"
                           "expect get active storeNotice/panel == false\n");
  if (failed.empty()) failed = RunScript(dataDir, "frames 2\nexpect get pref currentCash == 1000\n");
  return failed;
}

std::string NoticeScript(const std::string& notice, int cashShown) {
  return "frames 2\n"
         "expect get scene == MainMenu\n"
         "expect get active storeNotice/panel == true\n"
         "expect get text storeNotice/panel/message ~ " + notice + "\n"
         "expect get text mmPanel/currentTextTM == " + std::to_string(cashShown) + "\n";
}

class SaveNotice : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugLog().SetEchoToStderr(false);
    std::string pattern = (fs::path(::testing::TempDir()) / "outpost-notice-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
    DebugLog().SetEchoToStderr(true);
  }
  fs::path root_;
};

// A header that opens the file read-only: set aside, the good copy (500) back, +500 of the
// menu visit on top, and said.
TEST_F(SaveNotice, ARecoveredSaveIsToldAndTheGoodCopyShown) {
  const std::string data = (root_ / "save").string();
  ASSERT_EQ(MakeSave(data), "");
  {
    std::FILE* f = std::fopen((root_ / "save" / "save.db").c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 18, SEEK_SET);
    std::fputc(3, f);
    std::fclose(f);
  }
  EXPECT_EQ(RunScript(data, NoticeScript("^Save file was damaged; it was set aside as save\\.db\\.damaged-1 and the last "
                                    "good copy was restored\\.$",
                                    1000)),
            "");
  EXPECT_EQ(RunScript(data, "frames 2\nexpect get active storeNotice/panel == false\nexpect get pref currentCash == 1500\n"),
            "")
      << "the next run is clean and kept the recovered run";
}

TEST(SaveNoticeOnItsOwnDisk, AReadOnlyFolderShowsThePlayersGameAndSaysSo) {
  DebugLog().SetEchoToStderr(false);
  RunOnSmallDisk(4 << 20, [](MountSandbox& disk) {
    const std::string data = disk.Dir() + "/save";
    std::string failed = MakeSave(data);
    if (!failed.empty()) return failed;
    if (!disk.MakeDiskReadOnly()) return std::string("cannot make the disk read-only");
    failed = RunScript(data, NoticeScript("^Save folder .*/save is read-only: your saved game is shown, but nothing from "
                                    "this session will be saved\\.$",
                                    1500));
    if (!failed.empty()) return failed;
    // The autoplay's line carries the same notice.
    Engine engine(Config(data));
    InstallPlatformModules(engine);
    AutoplayOptions o;
    o.idle = true;
    o.maxSeconds = 5;
    std::ostringstream out, err;
    RunAutoplay(engine, o, out, err);
    const Json line = Json::parse(out.str().substr(0, out.str().find('\n')), nullptr, false);
    if (line.is_discarded() || !line.contains("store_notice")) return "no store_notice in: " + out.str() + err.str();
    if (line["store_notice"].get<std::string>().find("is read-only: your saved game is shown") == std::string::npos)
      return "store_notice: " + line["store_notice"].dump();
    return std::string();
  });
  DebugLog().SetEchoToStderr(true);
}

TEST(SaveNoticeOnItsOwnDisk, AReadOnlyFileShowsThePlayersGameAndSaysSo) {
  DebugLog().SetEchoToStderr(false);
  RunOnSmallDisk(4 << 20, [](MountSandbox& disk) {
    const std::string data = disk.Dir() + "/save";
    std::string failed = MakeSave(data);
    if (!failed.empty()) return failed;
    if (!MountSandbox::MakeFileReadOnly(data + "/save.db")) return std::string("cannot make the file read-only");
    return RunScript(data, NoticeScript("^Save file .*/save/save\\.db is read-only: your saved game is shown, but nothing "
                                  "from this session will be saved\\.$",
                                  1500));
  });
  DebugLog().SetEchoToStderr(true);
}

// The menu's +500 cannot be written: the player is told while it lasts, and once there is
// room again the notice goes and the cash is saved.
TEST(SaveNoticeOnItsOwnDisk, AFullDiskIsToldUntilThereIsRoomAgain) {
  DebugLog().SetEchoToStderr(false);
  RunOnSmallDisk(4 << 20, [](MountSandbox& disk) {
    const std::string data = disk.Dir() + "/save";
    std::string failed = MakeSave(data);
    if (!failed.empty()) return failed;
    if (!disk.Fill("filler", 0)) return std::string("cannot fill the disk");
    RegisterGameClasses();
    Engine engine(Config(data));
    InstallPlatformModules(engine);
    std::ostringstream out;
    Console console(engine, out);
    console.LoadStartScene("");
    if (console.RunScript(NoticeScript("^Saving failed: the disk is full\\. Your saved game is kept as it was; this "
                                       "session's newer progress stays in memory and is saved once there is room\\.$",
                                       1500),
                          "full.txt") != Console::kOk)
      return out.str();
    fs::remove(disk.Dir() + "/filler");
    if (console.RunScript("frames 40\nexpect get active storeNotice/panel == false\n", "room.txt") != Console::kOk)
      return out.str();
    if (engine.Store().PendingWrites() != 0) return std::string("writes still queued");
    return std::string();
  });
  DebugLog().SetEchoToStderr(true);
}

}  // namespace
}  // namespace outpost::test
