// The first level in the window build: a screenshot in play and one of the mission complete
// screen, from the real renderer, checked where the scene's layout puts the HUD and the
// result panel (the rects are read from the same scene, loaded headless).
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
#include "platform/physics/PhysicsModules.h"
#include "platform/ui/UiRect.h"
#include "render/SpriteStyles.h"
#include "tests/render/RenderTestWindow.h"

extern char** environ;

namespace outpost::render {
namespace {

int RunGame(const std::vector<std::string>& args) {
  std::vector<std::string> copy = args;
  std::string binary = OUTPOST_GAME_BINARY;
  std::vector<char*> argv{binary.data()};
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Shot {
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
  const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
  // Share of the pixels of a rect (3 px in from its edges) within `tol` of a colour.
  double Share(ScreenRectPx r, Color c, int tol = 12) const {
    int hits = 0, all = 0;
    for (int y = static_cast<int>(r.y) + 3; y < static_cast<int>(r.y + r.h) - 3; ++y)
      for (int x = static_cast<int>(r.x) + 3; x < static_cast<int>(r.x + r.w) - 3; ++x, ++all) {
        const unsigned char* p = At(x, y);
        hits += std::abs(p[0] - c.r * 255) <= tol && std::abs(p[1] - c.g * 255) <= tol && std::abs(p[2] - c.b * 255) <= tol;
      }
    return all ? static_cast<double>(hits) / all : 0;
  }
  // Pixels light enough to be glyphs of a white or gold label on a dark face.
  int Ink(ScreenRectPx r) const {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
        const unsigned char* p = At(x, y);
        n += p[0] + p[1] + p[2] > 480;
      }
    return n;
  }
  int Bright(ScreenRectPx r) const {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
        const unsigned char* p = At(x, y);
        n += p[0] > 215 && p[1] > 215 && p[2] > 215;
      }
    return n;
  }
};

TEST(LevelScreenshotTest, Env1InPlayAndItsMissionCompleteScreenDrawWhereTheirLayoutSays) {
  std::string why;
  if (!testing::SharedWindow(why)) GTEST_SKIP() << "no OpenGL context: " << why;
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  RegisterGameClasses();
  Engine headless;
  InstallPlatformModules(headless);
  InstallPhysicsModules(headless);
  ASSERT_TRUE(headless.LoadSceneNow("Env_1")) << headless.LastLoadError();
  auto rectOf = [&](const std::string& path) {
    Entity* e = headless.ActiveScene()->FindPath(path);
    UiRect* r = e ? e->GetComponent<UiRect>() : nullptr;
    return r ? r->ScreenRect() : ScreenRectPx{};
  };
  ScreenRectPx fill = rectOf("Canvas/HUD/healthBar/fill"), caption = rectOf("Canvas/HUD/healthBar/caption");
  ScreenRectPx crosshair = rectOf("Canvas/crosshair"), title = rectOf("Canvas/MissionComplete/title");
  ScreenRectPx kills = rectOf("Canvas/MissionComplete/kills"), cashCaption = rectOf("Canvas/MissionComplete/cash/caption");
  ScreenRectPx next = rectOf("Canvas/MissionComplete/next");
  for (const ScreenRectPx& r : {fill, caption, crosshair, title, kills, cashCaption, next}) ASSERT_GT(r.w, 0);

  std::string dir = ::testing::TempDir() + "outpost-level-shot-" + std::to_string(::getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // The crosshair shows 0.5 s after the start; the result labels count up in real time.
  std::ofstream(dir + "/script.txt") << "wait 1.5\n"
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
  EXPECT_GT(level.Share(fill, StyleOfSprite("health").color), 0.6);
  EXPECT_GT(level.Bright(caption), 60);
  EXPECT_GT(level.Bright(crosshair), 80);
  const unsigned char* sky = level.At(640, 8);
  EXPECT_GT(sky[2], sky[0] + 30);

  // Mission complete: the title, the rows on their dark stat faces (no crosshair over the
  // middle one), the captions left in their rows, the buttons' faces.
  EXPECT_GT(complete.Ink(title), 1500) << "MISSION COMPLETE";
  EXPECT_GT(complete.Share({title.x, title.y, 60, title.h}, StyleOfSprite("dialog").color), 0.8) << "the panel's face";
  EXPECT_GT(complete.Share({kills.x + kills.w * 0.25f, kills.y, kills.w * 0.1f, kills.h}, StyleOfSprite("stats").color), 0.6);
  EXPECT_GT(complete.Share({620, kills.y, 40, kills.h}, StyleOfSprite("stats").color), 0.6);
  EXPECT_GT(complete.Bright(cashCaption), 150) << "REWARD";
  EXPECT_GT(complete.Share(next, StyleOfSprite("button").color), 0.4);
  EXPECT_GT(complete.Bright(next), 150) << "NEXT LEVEL";
  if (const char* dump = std::getenv("OUTPOST_DUMP_SCREENSHOTS")) {
    std::filesystem::copy_file(dir + "/level.png", std::string(dump) + "/env1_level.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(dir + "/complete.png", std::string(dump) + "/env1_complete.png",
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace outpost::render
