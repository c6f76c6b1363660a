// The look of every menu screen and the armoury, each opened as a player opens it from the
// main menu (fixed seed, a fresh save) and kept as a picture where the look tests keep theirs
// (LookShots.h). What a player sees first: buttons with shaded faces rather than flat
// rectangles, and an illustrated backdrop rather than a flat colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/GameClasses.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "render/FrameRenderer.h"
#include "render/UiRenderer.h"
#include "tests/render/LookShots.h"
#include "tests/render/RenderTestWindow.h"

namespace outpost::render {
namespace {

// The spread (standard deviation) of the brightness of the pixels in a rect: 0 for a flat fill.
double Spread(const PixelImage& img, int x0, int y0, int x1, int y1) {
  double sum = 0, sum2 = 0;
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x, ++n) {
      uint8_t p[4];
      img.At(x, y, p);
      const double l = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
      sum += l;
      sum2 += l * l;
    }
  if (n == 0) return 0;
  const double mean = sum / n;
  return std::sqrt(std::max(0.0, sum2 / n - mean * mean));
}

struct Screen {
  const char* shot;                 // the picture's name
  std::vector<const char*> clicks;  // buttons pressed from the opening screen, in order
  const char* shown;                // the screen that must be open afterwards
};

TEST(MenuLookTest, EveryMenuScreenHasShadedButtonsOverAnIllustratedBackdrop) {
  std::string why;
  if (!testing::SharedWindow(why)) GTEST_SKIP() << "no OpenGL context: " << why;
  RegisterGameClasses();
  const Screen screens[] = {
      {"menu_main", {}, "Canvas/mmPanel"},
      {"menu_modes", {"Canvas/mmPanel/OnPlayGame"}, "Canvas/modeSelection"},
      {"menu_environments", {"Canvas/mmPanel/OnPlayGame", "Canvas/modeSelection/ModeSelect(0)"}, "Canvas/envSelectionPanel"},
      {"menu_levels",
       {"Canvas/mmPanel/OnPlayGame", "Canvas/modeSelection/ModeSelect(0)", "Canvas/envSelectionPanel/OnEnvSelection(1)"},
       "Canvas/levelSelectionPanel"},
      {"menu_battle_modes",
       {"Canvas/mmPanel/OnPlayGame", "Canvas/modeSelection/ModeSelect(1)", "Canvas/envSelectionPanel/OnEnvSelection(1)"},
       "Canvas/battleModePanel"},
      {"menu_armoury", {"Canvas/mmPanel/BtnArmoury"}, "Canvas/inventorySelectionPanel"},
      {"menu_characters", {"Canvas/mmPanel/BtnCharacters"}, "Canvas/playerSelction"},
      {"menu_profile", {"Canvas/mmPanel/BtnProfile"}, "Canvas/profile"},
      {"menu_profile_editor", {"Canvas/mmPanel/BtnProfile", "Canvas/profile/BtnEditProfile"}, "Canvas/playerProfile"},
      {"menu_daily", {"Canvas/mmPanel/OnDailyRewrRd"}, "Canvas/dreward"},
      {"menu_settings", {"Canvas/btnSetting"}, "Canvas/settingsPanel"},
      {"menu_controls", {"Canvas/btnSetting", "Canvas/settingsPanel/BtnControls"}, "Canvas/controlsPanel"},
      {"menu_graphics", {"Canvas/btnSetting", "Canvas/settingsPanel/BtnGraphics"}, "Canvas/graphicsPanel"},
      {"menu_access", {"Canvas/btnSetting", "Canvas/settingsPanel/BtnAccessibility"}, "Canvas/accessPanel"},
      {"menu_exit", {"Canvas/BtnOnBack"}, "Canvas/exitPanel"},
  };
  FrameRenderer renderer;
  ASSERT_TRUE(renderer.Ready());
  auto look = [&](const Screen& screen) {
    EngineConfig config;
    config.seed = 7;
    Engine engine(config);
    InstallPlatformModules(engine);
    ASSERT_TRUE(engine.Scenes().LoadSceneNow("MainMenu")) << engine.Scenes().LastLoadError();
    auto run = [&](int frames) {
      for (int i = 0; i < frames; ++i) engine.RunFrame(1.0 / 60);
    };
    run(30);
    Scene& scene = *engine.Scenes().ActiveScene();
    for (const char* path : screen.clicks) {
      Entity* e = scene.FindPath(path);
      ASSERT_NE(e, nullptr) << path;
      Button* b = e->GetComponent<Button>();
      ASSERT_NE(b, nullptr) << path;
      ASSERT_TRUE(b->Press()) << path << " cannot be pressed";
      run(60);  // a second: screens that slide or fade in are in place
    }
    Entity* shown = scene.FindPath(screen.shown);
    ASSERT_NE(shown, nullptr) << screen.shown;
    ASSERT_TRUE(shown->ActiveInHierarchy()) << screen.shown << " is not open";

    renderer.Draw(engine, 1280, 720);
    PixelImage img = renderer.Capture();
    testing::KeepShot(img, screen.shot);

    // The backdrop down the screen's left edge, clear of its widgets: sky, skyline and sand.
    EXPECT_GT(Spread(img, 2, 90, 10, 715), 6) << "a flat backdrop";

    // Every button of the screen dressed as a button (no picture of its own) has a shaded face:
    // the strip just inside its left edge, where no label reaches, changes from top to bottom
    // (less under a locked tile's veil, but never flat).
    int buttons = 0;
    std::vector<Button*> found;
    shown->GetComponentsInChildren(found);
    for (Button* b : found) {
      Entity* e = b->GetEntity();
      Image* image = e->GetComponent<Image>();
      UiRect* rect = e->GetComponent<UiRect>();
      if (!e->ActiveInHierarchy() || !image || !rect || image->sprite.empty()) continue;
      if (std::filesystem::exists(std::filesystem::path(OUTPOST_CONTENT_DIR) / "images" / (image->sprite + ".png"))) continue;
      const ScreenRectPx r = rect->ScreenRect();
      if (UiRenderer::SkinOf(image->sprite, true, r) != UiSkin::Button || r.w < 60 || r.h < 40) continue;
      if (r.x < 0 || r.y < 0 || r.x + r.w > 1280 || r.y + r.h > 720) continue;  // scrolled out of view
      ++buttons;
      const int x = static_cast<int>(r.x), y = static_cast<int>(r.y), h = static_cast<int>(r.h);
      EXPECT_GT(Spread(img, x + 5, y + 5, x + 11, y + h - 5), 2) << e->Path() << " is flat";
    }
    EXPECT_GT(buttons, 0);

    // Icons (a mode's, an environment's, a level's) show their pictures.
    std::vector<Image*> images;
    shown->GetComponentsInChildren(images);
    for (Image* image : images) {
      Entity* e = image->GetEntity();
      UiRect* rect = e->GetComponent<UiRect>();
      if (e->Name() != "icon" || !e->ActiveInHierarchy() || !rect) continue;
      const ScreenRectPx r = rect->ScreenRect();
      if (r.x < 0 || r.y < 0 || r.x + r.w > 1280 || r.y + r.h > 720) continue;
      // A sprite without its picture file would be drawn as a plain skinned panel.
      EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(OUTPOST_CONTENT_DIR) / "images" / (image->sprite + ".png")))
          << e->Path() << ": no picture " << image->sprite;
      const int x = static_cast<int>(r.x), y = static_cast<int>(r.y);
      EXPECT_GT(Spread(img, x, y, x + static_cast<int>(r.w), y + static_cast<int>(r.h)), 10) << e->Path() << " is flat";
    }
  };
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.shot);
    look(screen);
  }
}

// The character screen's portrait is the character's model, lit, against the sky: not a flat
// rectangle. Each character wears its own uniform, and a portrait is drawn once and kept.
TEST(MenuLookTest, TheCharacterScreenShowsEachCharacterRenderedFromItsModel) {
  std::string why;
  if (!testing::SharedWindow(why)) GTEST_SKIP() << "no OpenGL context: " << why;
  RegisterGameClasses();
  FrameRenderer renderer;
  ASSERT_TRUE(renderer.Ready());
  EngineConfig config;
  config.seed = 7;
  Engine engine(config);
  InstallPlatformModules(engine);
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("MainMenu")) << engine.Scenes().LastLoadError();
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(1.0 / 60);
  };
  Scene& scene = *engine.Scenes().ActiveScene();
  auto press = [&](const char* path) {
    Entity* e = scene.FindPath(path);
    ASSERT_TRUE(e && e->GetComponent<Button>() && e->GetComponent<Button>()->Press()) << path;
    run(60);
  };
  run(30);
  press("Canvas/mmPanel/BtnCharacters");

  // The portrait shown, drawn into the screen; its middle (the figure) and a strip down its
  // left edge (the sky behind).
  struct Seen {
    std::string model;
    PixelImage img;
    ScreenRectPx r;
    testing::MeanColor figure, sky;
  };
  auto look = [&](const char* shot) {
    Seen seen;
    for (int i = 0; i < 5; ++i) {
      Entity* m = scene.FindPath("Canvas/playerSelction/Model/Model" + std::to_string(i));
      if (m && m->ActiveInHierarchy()) seen.model = m->Name(), seen.r = m->GetComponent<UiRect>()->ScreenRect();
    }
    renderer.Draw(engine, 1280, 720);
    seen.img = renderer.Capture();
    testing::KeepShot(seen.img, shot);
    const int x = static_cast<int>(seen.r.x), y = static_cast<int>(seen.r.y), w = static_cast<int>(seen.r.w),
              h = static_cast<int>(seen.r.h);
    seen.figure = testing::MeanIn(seen.img, x + w * 2 / 5, y + h * 2 / 5, x + w * 3 / 5, y + h * 3 / 5);
    seen.sky = testing::MeanIn(seen.img, x + 4, y + 4, x + 24, y + h / 3);
    return seen;
  };
  const Seen first = look("menu_character_portrait");
  ASSERT_FALSE(first.model.empty()) << "no portrait shown";
  const int x = static_cast<int>(first.r.x), y = static_cast<int>(first.r.y);
  EXPECT_GT(Spread(first.img, x, y, x + static_cast<int>(first.r.w), y + static_cast<int>(first.r.h)), 20)
      << "a flat portrait";
  EXPECT_GT(testing::ColorDistance(first.figure, first.sky), 40) << "no figure stands against the sky";
  // Lit: the torso is not black, the sky above is brighter than the ground light.
  EXPECT_GT(first.figure.Luma(), 30);
  const uint64_t drawn = renderer.Pictures().PortraitsDrawn();
  EXPECT_GE(drawn, 1u);

  press("Canvas/playerSelction/NextPlayer");
  const Seen next = look("menu_character_portrait_next");
  ASSERT_NE(next.model, first.model) << "the next character is not shown";
  EXPECT_GT(testing::ColorDistance(next.figure, first.figure), 25) << next.model << " wears " << first.model << "'s uniform";

  // Kept: going back and forth draws nothing again.
  press("Canvas/playerSelction/PreviousPlayer");
  renderer.Draw(engine, 1280, 720);
  press("Canvas/playerSelction/NextPlayer");
  renderer.Draw(engine, 1280, 720);
  EXPECT_EQ(renderer.Pictures().PortraitsDrawn(), drawn + 1);

  // Another scene lets the portraits go: a level has no use for their memory.
  const std::string sprite = scene.FindPath("Canvas/playerSelction/Model/" + next.model)->GetComponent<Image>()->sprite;
  ASSERT_NE(renderer.Pictures().Find(sprite), nullptr);
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Consent")) << engine.Scenes().LastLoadError();
  run(2);
  renderer.Draw(engine, 1280, 720);
  EXPECT_EQ(renderer.Pictures().Find(sprite), nullptr);
}

}  // namespace
}  // namespace outpost::render
