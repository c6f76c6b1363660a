// Links and desktop notifications start programs: they must get their arguments exactly,
// after "--" where the program reads options, and leave no zombie processes behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/AppServices.h"
#include "platform/core/ChildProcess.h"
#include "platform/core/Engine.h"
#include "platform/services/LocalNotifications.h"

namespace outpost {
namespace {

namespace fs = std::filesystem;

// Processes whose parent is this one and that have ended without being reaped.
int ZombieChildren() {
  int zombies = 0;
  const std::string self = std::to_string(::getpid());
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream in(entry.path() / "stat");
    std::string stat;
    if (!std::getline(in, stat)) continue;
    // "pid (name) S ppid ...": the name may hold spaces, so read after the last ')'.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    std::string state, ppid;
    rest >> state >> ppid;
    if (ppid == self && state == "Z") ++zombies;
  }
  return zombies;
}

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Fake xdg-open and notify-send first in PATH: each writes its arguments, one a line, to a
// file of its own.
class LaunchedPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "outpost-launch-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "bin");
    for (const char* name : {"xdg-open", "notify-send"}) {
      const fs::path script = root_ / "bin" / name;
      std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << (root_ / name).string() << ".$$\"\n";
      fs::permissions(script, fs::perms::owner_all);
    }
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    ::setenv("PATH", ((root_ / "bin").string() + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", oldPath_.c_str(), 1);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // The argument lists the fake `name` was started with, once `count` of them are written.
  std::vector<std::vector<std::string>> Runs(const std::string& name, size_t count) {
    std::vector<std::vector<std::string>> runs;
    for (int tries = 0; tries < 500; ++tries) {
      runs.clear();
      for (const auto& e : fs::directory_iterator(root_))
        if (e.path().filename().string().rfind(name + ".", 0) == 0) runs.push_back(Lines(e.path()));
      if (runs.size() >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return runs;
  }

  fs::path root_;
  std::string oldPath_;
};

TEST_F(LaunchedPrograms, TwentyFiveLinksLeaveNoZombies) {
  AppServices app;
  app.SetLaunchBrowser(true);
  const int before = ZombieChildren();
  for (int i = 0; i < 25; ++i) EXPECT_TRUE(app.OpenURL("https://example.org/page?n=" + std::to_string(i)));
  EXPECT_EQ(ZombieChildren(), before);
  const auto runs = Runs("xdg-open", 25);
  ASSERT_EQ(runs.size(), 25u);
  for (const auto& args : runs) {
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(args[0].rfind("https://example.org/page?n=", 0), 0u);
  }
  EXPECT_EQ(ZombieChildren(), before);
}

TEST_F(LaunchedPrograms, NotificationTextStartingWithADashArrivesAsText) {
  EngineConfig config;
  config.headless = false;  // the desktop build hands notifications to notify-send
  Engine engine(config);
  LocalNotifications service(engine);
  const int before = ZombieChildren();
  service.RegisterChannel({"c", "Default Channel", 4, "Generic notifications"});
  LocalNotification n;
  n.title = "--help";
  n.text = "-u critical";
  n.fireTime = engine.Clock().Now();
  ASSERT_NE(service.Send(n, "c"), 0);
  service.AfterUpdate(engine);
  ASSERT_EQ(service.Delivered().size(), 1u);
  const auto runs = Runs("notify-send", 1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], (std::vector<std::string>{"--", "--help", "-u critical"}));
  EXPECT_EQ(ZombieChildren(), before);
}

TEST_F(LaunchedPrograms, AProgramThatCannotStartIsReported) {
  const int before = ZombieChildren();
  std::string error;
  EXPECT_FALSE(StartDetached({"outpost-no-such-program"}, error));
  EXPECT_EQ(error, "outpost-no-such-program was not found");
  const fs::path notExecutable = root_ / "bin" / "plain";
  std::ofstream(notExecutable) << "#!/bin/sh\n";
  EXPECT_FALSE(StartDetached({notExecutable.string()}, error));
  EXPECT_TRUE(StartDetached({"xdg-open", "x"}, error)) << error;
  EXPECT_EQ(ZombieChildren(), before);
}

}  // namespace
}  // namespace outpost
