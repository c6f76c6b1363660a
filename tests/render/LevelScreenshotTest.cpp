// The first level in the window build: a screenshot in play and one of the mission complete
// screen, from the real renderer, checked where the scene's layout puts the HUD and the
// result panel (the rects are read from the same scene, loaded headless).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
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
constexpr int kTol = 12, kWhite = 215;

TEST(LevelScreenshotTest, Env1InPlayAndItsMissionCompleteScreenDrawWhereTheirLayoutSays) {
  std::string why;
  if (!testing::SharedWindow(why)) GTEST_SKIP() << "no OpenGL context: " << why;
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  RegisterGameClasses();
  Engine headless;
  InstallPlatformModules(headless);
  ASSERT_TRUE(headless.Scenes().LoadSceneNow("Env_1")) << headless.Scenes().LastLoadError();
  auto rectOf = [&](const std::string& path) { return RectOf(headless, path); };
  ScreenRectPx fill = rectOf("Canvas/HUD/healthBar/fill"), caption = rectOf("Canvas/HUD/healthBar/caption");
  ScreenRectPx crosshair = rectOf("Canvas/crosshair"), title = rectOf("Canvas/MissionComplete/title");
  ScreenRectPx kills = rectOf("Canvas/MissionComplete/kills"), cashCaption = rectOf("Canvas/MissionComplete/cash/caption");
  ScreenRectPx next = rectOf("Canvas/MissionComplete/next");
  for (const ScreenRectPx& r : {fill, caption, crosshair, title, kills, cashCaption, next}) ASSERT_GT(r.w, 0);

  std::string dir = ::testing::TempDir() + "outpost-level-shot-" + std::to_string(::getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Level 1 opens with the soldiers' arrival, whose skip button shows from 1 s to 5 s of game
  // time: 3 s of real time lands inside that even when a busy machine halves the game's pace.
  // The crosshair is back 1 s after the skip; the result labels count up in real time. The level is drawn
  // at the low graphics preset, so on a busy machine (the sanitizer build, the whole suite at
  // once) the game clock keeps up with the script's real-time waits.
  std::ofstream(dir + "/script.txt") << "set pref gfxShadows int 0\n"
                                        "set pref gfxRenderScale int 50\n"
                                        "wait 3\n"
                                        "click Canvas/introSkip/skip\n"
                                        "wait 1.5\n"
                                        "screenshot " << dir << "/level.png\n"
                                        "expect active Canvas/crosshair == true\n"
                                        "set active Canvas/MissionComplete true\n"
                                        "wait 1.5\n"
                                        "expect active Canvas/crosshair == false\n";
  int status = RunGame({"--scene", "Env_1", "--data", dir + "/save", "--script", dir + "/script.txt",
                        "--screenshot", dir + "/complete.png", "--no-vsync"});
  ASSERT_EQ(status, 0);
  Shot level, complete;
  ASSERT_TRUE(level.Load(dir + "/level.png"));
  ASSERT_TRUE(complete.Load(dir + "/complete.png"));
  ASSERT_EQ(level.w, 1280);
  ASSERT_EQ(level.h, 720);

  // In play: the full health bar in its red, its caption's glyphs, the crosshair picture in
  // the middle, the sky above (bluer than red) and the level drawn below the horizon.
  EXPECT_GT(level.Share(fill, StyleOfSprite("health").color, kTol), 0.6);
  EXPECT_GT(level.Bright(caption, kWhite), 60);
  EXPECT_GT(level.Bright(crosshair, kWhite), 80);
  const unsigned char* sky = level.At(640, 8);
  EXPECT_GT(sky[2], sky[0] + 30);

  // Mission complete: the title, the rows on their dark stat faces (no crosshair over the
  // middle one), the captions left in their rows, the buttons' faces.
  EXPECT_GT(complete.Ink(title), 1500) << "MISSION COMPLETE";
  EXPECT_GT(complete.Share({title.x, title.y, 60, title.h}, StyleOfSprite("dialog").color, kTol), 0.8) << "the panel's face";
  EXPECT_GT(complete.Share({kills.x + kills.w * 0.25f, kills.y, kills.w * 0.1f, kills.h}, StyleOfSprite("stats").color, kTol), 0.6);
  EXPECT_GT(complete.Share({620, kills.y, 40, kills.h}, StyleOfSprite("stats").color, kTol), 0.6);
  EXPECT_GT(complete.Bright(cashCaption, kWhite), 150) << "REWARD";
  Shot::Tone face = complete.ToneOf(next);
  EXPECT_GT(face.r, face.b + 60) << "the button's warm face";
  EXPECT_GT(face.spread, 4) << "a shaded face, not a flat one";
  EXPECT_GT(complete.Bright(next, kWhite), 150) << "NEXT LEVEL";
  if (const char* dump = std::getenv("OUTPOST_DUMP_SCREENSHOTS")) {
    std::filesystem::copy_file(dir + "/level.png", std::string(dump) + "/env1_level.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(dir + "/complete.png", std::string(dump) + "/env1_complete.png",
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::filesystem::remove_all(dir);
}

// Environments 2 to 4 in play, level 1 from its first start: the HUD over the place, and the
// place's own look: a blue sky over warm sand in the desert, bright snow in the harbour, a
// dusk sky over grey concrete in the plant.
TEST(LevelScreenshotTest, EachOtherEnvironmentInPlayReadsAsItsPlace) {
  std::string why;
  if (!testing::SharedWindow(why)) GTEST_SKIP() << "no OpenGL context: " << why;
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  RegisterGameClasses();
  std::string dir = ::testing::TempDir() + "outpost-env-shots-" + std::to_string(::getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (int env = 2; env <= 4; ++env) {
    SCOPED_TRACE("Env_" + std::to_string(env));
    const std::string scene = "Env_" + std::to_string(env), shot = dir + "/" + scene + ".png";
    Engine headless;
    InstallPlatformModules(headless);
    ASSERT_TRUE(headless.Scenes().LoadSceneNow(scene)) << headless.Scenes().LastLoadError();
    const ScreenRectPx fill = RectOf(headless, "Canvas/HUD/healthBar/fill"), crosshair = RectOf(headless, "Canvas/crosshair");
    // The skip button shows 1 s into the arrival scene (5 s): a script waits in real time, and a
    // busy machine draws fewer frames, so it waits well past the second.
    std::ofstream(dir + "/script.txt") << "wait 2.5\nclick Canvas/introSkip/skip\nwait 1.5\n";
    ASSERT_EQ(RunGame({"--scene", scene, "--data", dir + "/save" + scene, "--script", dir + "/script.txt",
                       "--screenshot", shot, "--no-vsync"}),
              0);
    Shot level;
    ASSERT_TRUE(level.Load(shot));
    EXPECT_GT(level.Share(fill, StyleOfSprite("health").color, kTol), 0.6);
    EXPECT_GT(level.Bright(crosshair, kWhite), 80);
    // The mean colour of the sky at the top; the share of the lower half (the ground, the HUD
    // and the gun over it) in the place's ground colour, whichever way the start faces.
    auto mean = [&](int x0, int y0, int x1, int y1) {
      double c[3] = {0, 0, 0};
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
          for (int i = 0; i < 3; ++i) c[i] += level.At(x, y)[i];
      const double n = static_cast<double>(x1 - x0) * (y1 - y0);
      return std::vector<double>{c[0] / n, c[1] / n, c[2] / n};
    };
    auto groundShare = [&](auto looks) {
      int hits = 0, all = 0;
      for (int y = 400; y < 700; y += 2)
        for (int x = 0; x < level.w; x += 2, ++all) {
          const unsigned char* p = level.At(x, y);
          hits += looks(p[0], p[1], p[2]) ? 1 : 0;
        }
      return static_cast<double>(hits) / all;
    };
    const std::vector<double> sky = mean(600, 2, 680, 10);
    if (env == 2) {
      EXPECT_GT(sky[2], sky[0] + 30) << "a blue sky";
      EXPECT_GT(groundShare([](int r, int, int b) { return r > b + 40; }), 0.2) << "sand";
    } else if (env == 3) {
      // Lit and textured, snow reads as near-white with a cold cast; level 1 starts beside a
      // container, which fills part of the lower half.
      EXPECT_GT(groundShare([](int r, int g, int b) { return r > 170 && g > 170 && b > 170 && b >= r; }), 0.06)
          << "snow";
    } else {
      for (double v : sky) EXPECT_LT(v, 150) << "a dusk sky";
      EXPECT_GT(sky[0], sky[2]) << "its warm glow";
      EXPECT_GT(groundShare([](int r, int g, int b) { return std::abs(r - b) < 20 && g > 60 && g < 190; }), 0.08)
          << "grey concrete";
    }
    if (const char* dump = std::getenv("OUTPOST_DUMP_SCREENSHOTS"))
      std::filesystem::copy_file(shot, std::string(dump) + "/env" + std::to_string(env) + "_level.png",
                                 std::filesystem::copy_options::overwrite_existing);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace outpost::render
