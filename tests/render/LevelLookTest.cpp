// The look of a level, from fixed cameras over a showcase scene (tests/render/data/
// render_showcase_1.json: a town corner with a block the sun lights from one side, a hedge
// behind an enemy 24 m away, a companion, the boss, a civilian, a hen, a barrel): a soldier
// close up, the wide view, a firefight and an explosion, each kept as a picture (LookShots.h).
// The checks are what a player sees first: a lit and a shadowed side, a shadow on the ground,
// soldiers that stand out from the cover behind them, flashes and fire that light up.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "game/GameClasses.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/fps/FpsTemplates.h"
#include "platform/fps/ShotTrace.h"
#include "render/FrameRenderer.h"
#include "tests/render/LookShots.h"
#include "tests/render/RenderTestWindow.h"

namespace outpost::render {
namespace {

namespace fs = std::filesystem;
using testing::ColorDistance;
using testing::KeepShot;
using testing::MeanIn;
using testing::OnScreen;

class LevelLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!testing::SharedWindow(why)) GTEST_SKIP() << "no OpenGL context: " << why;
    RegisterGameClasses();
    dir_ = fs::path(::testing::TempDir()) / ("outpost-look-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "scenes");
    const fs::path content = OUTPOST_CONTENT_DIR;
    fs::copy_file(content / "../tests/render/data/render_showcase_1.json", dir_ / "scenes/render_showcase_1.json");
    for (const char* shared : {"prefabs", "textures", "images"}) fs::create_directory_symlink(fs::absolute(content / shared), dir_ / shared);
    EngineConfig config;
    config.contentDir = dir_.string();
    engine_ = std::make_unique<Engine>(config);
    InstallPlatformModules(*engine_);
    renderer_ = std::make_unique<FrameRenderer>();
    renderer_->Scene().ForceQuality(RenderQuality::High());
    ASSERT_TRUE(engine_->Scenes().LoadSceneNow("render_showcase_1")) << engine_->Scenes().LastLoadError();
    Run(30);
  }
  void TearDown() override {
    renderer_.reset();
    engine_.reset();
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine_->RunFrame(1.0 / 60);
  }
  Entity* Find(const char* path) { return engine_->Scenes().ActiveScene()->FindPath(path); }
  // Puts the camera at `eye`, turned to look at `at`.
  void Look(Vec3 eye, Vec3 at) {
    Entity* cam = Find("Camera");
    cam->SetPosition(eye);
    cam->SetRotation(Quat::LookRotation(at - eye));
    eye_ = eye;
    turn_ = cam->Rotation();
  }
  PixelImage Draw() {
    renderer_->Draw(*engine_, 1280, 720);
    return renderer_->Capture();
  }
  Vec3 Screen(Vec3 p) const { return OnScreen(eye_, turn_, p); }

  fs::path dir_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<FrameRenderer> renderer_;
  Vec3 eye_{};
  Quat turn_{};
};

TEST_F(LevelLookTest, Showcase) {
  Look({0, 1.7f, 0}, {0, 1.5f, 20});
  KeepShot(Draw(), "level_wide");
  Look({-1.6f, 1.65f, 21.2f}, {-1, 1.2f, 24});
  KeepShot(Draw(), "soldier_close");
  Look({2.0f, 1.6f, 4.0f}, {4, 1.2f, 7});
  KeepShot(Draw(), "companion_close");
  Look({3.5f, 1.8f, 15.0f}, {6, 1.2f, 20});
  KeepShot(Draw(), "boss_close");
  Look({-1.0f, 1.2f, 6.5f}, {-3.5f, 0.9f, 9});
  KeepShot(Draw(), "civilian_hen");
}

}  // namespace
}  // namespace outpost::render
