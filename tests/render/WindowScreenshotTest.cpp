// The game binary in its window build: a script runs in real time, `screenshot FILE` and
// --screenshot write what the real renderer drew, and the main menu's widgets appear where
// the scene's layout puts them (the rects are read from the same scene, loaded headless).
#include <gtest/gtest.h>

#include <unistd.h>


#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/GameClasses.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/ui/UiRect.h"
#include "render/SpriteStyles.h"
#include "tests/render/GameScreenshot.h"
#include "tests/render/RenderTestWindow.h"

namespace outpost::render {
namespace {

// Colour tolerance and the white-glyph threshold of this test's pixel checks.
constexpr int kTol = 10, kWhite = 220;

TEST(WindowScreenshotTest, MainMenuAndSettingsDrawWhereTheirLayoutSays) {
  std::string why;
  if (!testing::SharedWindow(why)) GTEST_SKIP() << "no OpenGL context: " << why;
  // The child opens its own window on the same driver the test could use.
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  RegisterGameClasses();
  Engine headless;
  InstallPlatformModules(headless);
  ASSERT_TRUE(headless.Scenes().LoadSceneNow("MainMenu")) << headless.Scenes().LastLoadError();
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

  Shot menu, settings;
  ASSERT_TRUE(menu.Load(dir + "/menu.png"));
  ASSERT_TRUE(settings.Load(dir + "/settings.png"));
  ASSERT_EQ(menu.w, 1280);
  ASSERT_EQ(menu.h, 720);
  // The play button's warm, shaded face fills its rect (its label's glyphs cover a part), and
  // the label "PLAY" puts white glyph pixels inside it.
  Shot::Tone face = menu.ToneOf(play);
  EXPECT_GT(face.r, face.b + 80);
  EXPECT_GT(face.spread, 4) << "a flat button";
  EXPECT_GT(menu.Bright(play, kWhite), 200);
  // Before the settings open, their title's place shows no title; after, it does, on a
  // backdrop dark enough for white labels.
  EXPECT_GT(settings.Bright(title, kWhite), menu.Bright(title, kWhite) + 300);
  Shot::Tone under = settings.ToneOf({title.x - 200, title.y, 150, title.h});
  EXPECT_LT(0.3 * under.r + 0.59 * under.g + 0.11 * under.b, 110);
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
