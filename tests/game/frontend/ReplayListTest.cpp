// The profile screen's replays, as a player sees them: the kept levels newest first, WATCH
// handing the file to the viewer (the window build's), DELETE taking it off the disk and the list,
// a replay of another build or a damaged file listed as such and not watchable.
#include <filesystem>
#include <fstream>

#include "game/core/ReplayFile.h"
#include "game/core/ReplayRecorder.h"
#include "platform/ui/Button.h"
#include "tests/game/frontend/FrontEndFixture.h"

namespace outpost::test {
namespace {

namespace fs = std::filesystem;
using Replays = FrontEndTest;

TEST_F(Replays, TheProfileListsTheKeptReplaysToWatchAndDelete) {
  UseSaveFolder();
  OpenMenuFresh();
  const std::string folder = ReplayFolder(*engine);
  fs::create_directories(folder);
  // Three replays of this build a minute apart (newest last written), one of another build,
  // and a file that is no replay.
  auto keep = [&](const std::string& name, int mode, int level, const std::string& result, int kills, bool other) {
    Replay r;
    r.build = BuildOf(*engine);
    if (other) r.build.commit = "0123456789ab";
    r.mode = mode;
    r.level = level;
    r.recorded = "2026-12-01 12:0" + name.substr(0, 1) + ":00";
    r.result = result;
    r.kills = kills;
    ASSERT_FALSE(WriteReplay(r, folder + "/" + name));
    fs::last_write_time(folder + "/" + name, fs::file_time_type::clock::now() + std::chrono::seconds(name[0] - '0'));
  };
  keep("1-a.replay", 0, 1, "complete", 4, false);
  keep("2-b.replay", 4, 1, "free-mode-over", 18, false);
  keep("3-c.replay", 0, 2, "failed", 1, true);
  std::ofstream(folder + "/4-d.replay") << "not a replay";
  fs::last_write_time(folder + "/4-d.replay", fs::file_time_type::clock::now() + std::chrono::seconds(4));

  std::string watched;
  engine->Get<ReplayViewer>().watch = [&](const std::string& path, std::string&) {
    watched = path;
    return true;
  };
  Click("BtnProfile");
  Click("Canvas/profile/BtnReplays");
  ASSERT_TRUE(Active("Canvas/replaysPanel"));
  EXPECT_FALSE(Active("replaysPanel/empty"));
  EXPECT_EQ(Label("row0/caption"), "4-d.replay  (DAMAGED)");
  EXPECT_EQ(Label("row1/caption"), "2026-12-01 12:03  CAMPAIGN  ENV 1  LEVEL 2  FAILED  1 KILLS  (OTHER BUILD)");
  EXPECT_EQ(Label("row2/caption"), "2026-12-01 12:02  FREE MODE  ENV 1  MATCH 1  FREE-MODE-OVER  18 KILLS");
  EXPECT_EQ(Label("row3/caption"), "2026-12-01 12:01  CAMPAIGN  ENV 1  LEVEL 1  COMPLETE  4 KILLS");
  EXPECT_FALSE(Active("row4"));
  EXPECT_FALSE(Get("Watch(0)").GetComponent<Button>()->CanPress());
  EXPECT_FALSE(Get("Watch(1)").GetComponent<Button>()->CanPress());

  Click("Watch(3)");
  EXPECT_EQ(watched, folder + "/1-a.replay");
  EXPECT_EQ(Label("replaysPanel/message"), "The replay opens in its own window.");

  Click("Delete(2)");
  EXPECT_FALSE(fs::exists(folder + "/2-b.replay"));
  EXPECT_EQ(Label("row2/caption"), "2026-12-01 12:01  CAMPAIGN  ENV 1  LEVEL 1  COMPLETE  4 KILLS");
  EXPECT_FALSE(Active("row3"));
  for (int i = 0; i < 3; ++i) Click("Delete(0)");
  EXPECT_TRUE(Active("replaysPanel/empty"));
  EXPECT_FALSE(Active("row0"));
  EXPECT_TRUE(fs::is_empty(folder));

  // Without a viewer (a headless run) watching says where replays are watched.
  keep("5-e.replay", 0, 1, "complete", 4, false);
  engine->Get<ReplayViewer>().watch = nullptr;
  Click("BtnCloseReplays");
  Click("Canvas/profile/BtnReplays");
  Click("Watch(0)");
  EXPECT_EQ(Label("replaysPanel/message"), "Cannot watch: replays are watched in the window build");
}

}  // namespace
}  // namespace outpost::test
