// The town's victory dance shows a burning "VICTORY!" title: a camera over a stage of flames
// draws into the picture under the title (content/scenes/env1/victory_flames_env1.py). The
// picture is clear where no flame is, so the interface shows through, and it is let go once
// the dance is over.
#include <gtest/gtest.h>

#include <string>

#include "game/GameClasses.h"
#include "game/behaviours/RenderParticleCamera.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "render/FrameRenderer.h"
#include "render/RenderQuality.h"
#include "tests/render/LookShots.h"
#include "tests/render/RenderTestWindow.h"

namespace outpost::render {
namespace {

TEST(VictoryFlamesTest, TheDanceShowsTheStageCamerasFlamesUnderItsTitleAndLetsThemGoAfter) {
  std::string why;
  if (!testing::SharedWindow(why)) GTEST_SKIP() << "no OpenGL context: " << why;
  RegisterGameClasses();
  FrameRenderer renderer;
  ASSERT_TRUE(renderer.Ready());
  EngineConfig config;
  config.seed = 7;
  Engine engine(config);
  InstallPlatformModules(engine);
  // The low preset: the level behind the title costs less to draw, the picture is the same.
  renderer.Scene().ForceQuality(RenderQuality::Low());
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Env_1")) << engine.Scenes().LastLoadError();
  Scene& scene = *engine.Scenes().ActiveScene();
  auto run = [&](double seconds, bool draw) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      engine.RunFrame(1.0 / 60);
      if (draw) renderer.Draw(engine, 1280, 720);
    }
  };
  // The level starts: its campaign set comes on after the opening fade.
  Component* manager = engine.Objects().FindComponent(*Registry::Get().Find("LevelPlacementManager"), true);
  ASSERT_NE(manager, nullptr);
  for (int i = 0; i < 600 && !manager->GetEntity()->ActiveInHierarchy(); ++i) run(1.0 / 60, false);
  ASSERT_TRUE(manager->GetEntity()->ActiveInHierarchy()) << "the campaign never started";
  std::string error;
  ASSERT_TRUE(engine.Objects().CallOp(*manager, "MissionCompleted", {}, error)) << error;
  run(2.0, false);  // the victory voice, then the dance
  run(0.5, true);   // the flames burst and burn

  Entity* banner = scene.FindPath("Canvas/skip/victoryFlames");
  ASSERT_TRUE(banner && banner->ActiveInHierarchy()) << "the dance's title is not shown";
  const Entity* stage = scene.FindPath("Dance/VictoryStage/StageCamera");
  ASSERT_NE(stage, nullptr);
  const auto* camera = stage->GetComponent<RenderParticleCamera>();
  ASSERT_NE(camera, nullptr);
  const std::string sprite = banner->GetComponent<Image>()->sprite;
  EXPECT_EQ(sprite, camera->renderTexture);

  PixelImage screen = renderer.Capture();
  testing::KeepShot(screen, "env1_victory_flames");
  const PixelImage picture = renderer.Pictures().Read(sprite);
  ASSERT_EQ(picture.width, 256);
  ASSERT_EQ(picture.height, 128);
  // Clear at the top corners, above the flames; warm light along the bottom, where they burn.
  for (int x0 : {0, 248}) {
    uint8_t p[4];
    picture.At(x0 + 4, 4, p);
    EXPECT_EQ(p[3], 0) << "the picture is not clear at its top corner";
  }
  const testing::MeanColor flames = testing::MeanIn(picture, 20, 90, 236, 125);
  EXPECT_GT(flames.r, 30) << "no flames in the picture";
  EXPECT_GT(flames.r, flames.b * 1.5f) << "the flames are not warm";
  // On screen the banner's lower half holds flames over the dance.
  const ScreenRectPx r = banner->GetComponent<UiRect>()->ScreenRect();
  int hot = 0;
  for (int y = static_cast<int>(r.y + r.h / 2); y < static_cast<int>(r.y + r.h); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
      uint8_t p[4];
      screen.At(x, y, p);
      hot += p[0] > 200 && p[1] > 60 && p[2] < p[0] / 2;
    }
  EXPECT_GT(hot, 200) << "no flames on screen under the title";

  run(5.0, false);  // the dance is over: the mission complete screen
  renderer.Draw(engine, 1280, 720);
  EXPECT_FALSE(banner->ActiveInHierarchy());
  EXPECT_EQ(renderer.Pictures().Find(sprite), nullptr) << "the camera's picture is kept after the dance";
}

}  // namespace
}  // namespace outpost::render
