// The game binary in its window build: a script runs in real time, `screenshot FILE` and
// --screenshot write what the real renderer drew, and the main menu's widgets appear where
// the scene's layout puts them (the rects are read from the same scene, loaded headless).
#include <gtest/gtest.h>

#include <unistd.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stb_image.h>

#include "game/GameClasses.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiRect.h"
#include "render/SpriteStyles.h"
#include "tests/render/RenderTestWindow.h"

extern char** environ;

namespace outpost::render {
namespace {

int RunGame(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string binary = OUTPOST_GAME_BINARY;
  argv.push_back(binary.data());
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Png {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  bool Load(const std::string& path) {
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 3);
    if (!data) return false;
    rgb.assign(data, data + static_cast<size_t>(w) * h * 3);
    stbi_image_free(data);
    return true;
  }
  // Share of the pixels in a rect within `tol` of a colour.
  double Share(ScreenRectPx r, Color c, int tol = 10) const {
    int hits = 0, all = 0;
    for (int y = static_cast<int>(r.y) + 3; y < static_cast<int>(r.y + r.h) - 3; ++y)
      for (int x = static_cast<int>(r.x) + 3; x < static_cast<int>(r.x + r.w) - 3; ++x) {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        ++all;
        if (std::abs(p[0] - c.r * 255) <= tol && std::abs(p[1] - c.g * 255) <= tol && std::abs(p[2] - c.b * 255) <= tol)
          ++hits;
      }
    return all ? static_cast<double>(hits) / all : 0;
  }
  int Bright(ScreenRectPx r) const {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        if (p[0] > 220 && p[1] > 220 && p[2] > 220) ++n;
      }
    return n;
  }
};

ScreenRectPx RectOf(Engine& engine, const std::string& path) {
  Entity* e = engine.ActiveScene() ? engine.ActiveScene()->FindPath(path) : nullptr;
  UiRect* r = e ? e->GetComponent<UiRect>() : nullptr;
  return r ? r->ScreenRect() : ScreenRectPx{};
}

TEST(WindowScreenshotTest, MainMenuAndSettingsDrawWhereTheirLayoutSays) {
  std::string why;
  if (!testing::SharedWindow(why)) GTEST_SKIP() << "no OpenGL context: " << why;
  // The child opens its own window on the same driver the test could use.
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  RegisterGameClasses();
  Engine headless;
  InstallPlatformModules(headless);
  ASSERT_TRUE(headless.LoadSceneNow("MainMenu")) << headless.LastLoadError();
  ScreenRectPx play = RectOf(headless, "Canvas/mmPanel/OnPlayGame");
  ScreenRectPx title = RectOf(headless, "Canvas/settingsPanel/title");
  ASSERT_GT(play.w, 0);
  ASSERT_GT(title.w, 0);

  std::string dir = ::testing::TempDir() + "outpost-window-shot-" + std::to_string(::getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/script.txt") << "wait 0.2\n"
                                        "screenshot " << dir << "/menu.png\n"
                                        "set active Canvas/settingsPanel true\n"
                                        "frames 2\n"
                                        "expect active Canvas/settingsPanel == true\n";
  int status = RunGame({"--scene", "MainMenu", "--data", dir + "/save", "--script", dir + "/script.txt",
                        "--screenshot", dir + "/settings.png", "--no-vsync"});
  ASSERT_EQ(status, 0);

  Png menu, settings;
  ASSERT_TRUE(menu.Load(dir + "/menu.png"));
  ASSERT_TRUE(settings.Load(dir + "/settings.png"));
  ASSERT_EQ(menu.w, 1280);
  ASSERT_EQ(menu.h, 720);
  // The play button's face fills its rect (its label's glyphs cover a part), and the label
  // "PLAY" puts white glyph pixels inside it.
  EXPECT_GT(menu.Share(play, StyleOfSprite("button").color), 0.5);
  EXPECT_GT(menu.Bright(play), 200);
  // Before the settings open, their title's place shows no title; after, it does.
  EXPECT_GT(settings.Bright(title), menu.Bright(title) + 300);
  EXPECT_GT(settings.Share(title, StyleOfSprite("dialog_bg").color, 12), 0.3);
  std::filesystem::remove_all(dir);
}

TEST(WindowScreenshotTest, ScriptStatusDecidesTheExitAndTheFinalScreenshot) {
  std::string why;
  if (!testing::SharedWindow(why)) GTEST_SKIP() << "no OpenGL context: " << why;
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  struct Case {
    const char* script;
    int status;
    bool shot;  // the --screenshot file is written
  };
  const Case cases[] = {
      {"expect scene == Nowhere\nframes 1\n", 1, true},  // a failed expect: the script still ends
      {"frames 1\nno such command\nframes 1\n", 2, false},
      {"wait -1\n", 2, false},                           // a bad wait is the console's error
  };
  std::string dir = ::testing::TempDir() + "outpost-window-status-" + std::to_string(::getpid());
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/script.txt") << c.script;
    int status = RunGame({"--scene", "MainMenu", "--data", dir + "/save", "--script", dir + "/script.txt",
                          "--screenshot=" + dir + "/end.png"});
    EXPECT_EQ(status, c.status) << c.script;
    EXPECT_EQ(std::filesystem::exists(dir + "/end.png"), c.shot) << c.script;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace outpost::render
