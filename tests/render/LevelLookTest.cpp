// The look of a level, from fixed cameras over a showcase scene (tests/render/data/
// render_showcase_1.json: a town corner with a block the sun lights from one side, a hedge
// behind an enemy 24 m away, a companion, the boss, a civilian, a hen, a barrel): a soldier
// close up, the wide view, a firefight and an explosion, each kept as a picture (LookShots.h).
// The checks are what a player sees first: a lit and a shadowed side, a shadow on the ground,
// soldiers that stand out from the cover behind them, flashes and fire that light up.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>

#include "game/GameClasses.h"
#include "game/combat/BarrelExplotionHandlerScript.h"
#include "platform/PlatformModules.h"
#include "platform/ai/SoldierHealth.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/fps/FpsTemplates.h"
#include "platform/fps/ShotTrace.h"
#include "platform/store/SettingsStore.h"
#include "render/FrameRenderer.h"
#include "render/LevelGeometryView.h"
#include "tests/render/LookShots.h"
#include "tests/render/RenderTestWindow.h"

namespace outpost::render {
namespace {

namespace fs = std::filesystem;
using testing::MeanColor;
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
  // Frames run and drawn (small), as the window build draws every one: effects move on as drawn.
  void RunDrawn(int frames) {
    for (int i = 0; i < frames; ++i) {
      engine_->RunFrame(1.0 / 60);
      renderer_->Draw(*engine_, 160, 90);
    }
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

  // The mean colour of the pixels within `half` px of where a world point lands.
  MeanColor Around(const PixelImage& img, Vec3 world, int half) const {
    Vec3 at = Screen(world);
    EXPECT_GT(at.z, 0) << "in front of the camera";
    int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    return MeanIn(img, x - half, y - half, x + half + 1, y + half + 1);
  }
  int ParticlesDrawn() const { return static_cast<int>(renderer_->Scene().LastStats().particles); }
};

TEST_F(LevelLookTest, TheSunLightsOneSideOfAWallAndCastsAShadow) {
  // The warehouse block (6 m a side, centred at (-6, 2.5, 14)) from the start of the lane:
  // its front and its right-hand side face the sun differently.
  Look({0, 1.7f, 0}, {0, 1.5f, 20});
  PixelImage wide = Draw();
  KeepShot(wide, "level_start");
  EXPECT_TRUE(renderer_->Scene().LastStats().shadows);
  MeanColor front = Around(wide, {-6.5f, 2.0f, 10.99f}, 12), side = Around(wide, {-2.99f, 2.0f, 13.5f}, 5);
  EXPECT_GT(std::fabs(front.Luma() - side.Luma()), 18) << front.Luma() << " / " << side.Luma();

  // The block's shadow on the open ground: where the sun's ray through its top edge meets
  // the ground, seen from above, darker with the sun's shadows than without.
  Vec3 toSun = Normalized(PaletteFor("render_showcase_1").toSun);
  ASSERT_GT(toSun.y, 0.1f);
  // The ray through a point inside the block near its top back corner.
  Vec3 shade = Vec3{-4.5f, 4.5f, 15.5f} - toSun * (4.5f / toSun.y);
  shade.y = 0.05f;
  ASSERT_TRUE(std::fabs(shade.x + 6) > 3.3f || std::fabs(shade.z - 14) > 3.3f)
      << "the shadow falls beside the block: " << shade.x << ", " << shade.z;
  Look(shade + Vec3{0, 9, -7}, shade);
  PixelImage shadowed = Draw();
  KeepShot(shadowed, "block_shadow");
  RenderQuality flat = RenderQuality::High();
  flat.shadows = false;
  renderer_->Scene().ForceQuality(flat);
  PixelImage unshadowed = Draw();
  EXPECT_FALSE(renderer_->Scene().LastStats().shadows);
  float on = Around(shadowed, shade, 6).Luma(), off = Around(unshadowed, shade, 6).Luma();
  EXPECT_LT(on, off * 0.8f) << "shadowed " << on << ", lit " << off;
}

TEST_F(LevelLookTest, SoldiersStandOutFromTheCoverBehindThem) {
  // The enemy 24 m down the lane, in front of the hedge, and the same pair up close.
  struct Shot {
    const char* name;
    Vec3 eye, at;
    int half;        // px round the torso and the hedge sampled
    float contrast;  // least colour distance (0..441)
  };
  const Shot shots[] = {
      {"soldier_far", {0, 1.7f, 0}, {-1, 1.2f, 24}, 1, 45},
      {"soldier_close", {-1.6f, 1.65f, 21.2f}, {-1, 1.2f, 24}, 8, 60},
  };
  for (const Shot& shot : shots) {
    Look(shot.eye, shot.at);
    PixelImage img = Draw();
    KeepShot(img, shot.name);
    MeanColor torso = Around(img, {-1, 1.15f, 24}, shot.half);
    MeanColor hedge = Around(img, {-2.8f, 0.95f, 25.0f}, shot.half);
    EXPECT_GT(ColorDistance(torso, hedge), shot.contrast) << shot.name;
  }
  Look({2.0f, 1.6f, 4.0f}, {4, 1.2f, 7});
  KeepShot(Draw(), "companion_close");
  Look({3.5f, 1.8f, 15.0f}, {6, 1.2f, 20});
  KeepShot(Draw(), "boss_close");
  Look({-1.0f, 1.2f, 6.5f}, {-3.5f, 0.9f, 9});
  KeepShot(Draw(), "civilian_hen");
}

TEST_F(LevelLookTest, AFirefightStreaksAndABarrelBlastBurnsThenClears) {
  Look({0, 1.7f, 0}, {0, 1.4f, 16});
  PixelImage quiet = Draw();
  // The enemy and the boss fire at the companion, the companion back.
  Entity* enemy = Find("Enemy");
  Entity* boss = Find("BossSoldier");
  Entity* companion = Find("Companion");
  RecordShot(*engine_, enemy->Position() + Vec3{0, 1.4f, 0}, companion->Position() + Vec3{0, 1.2f, 0}, enemy, true);
  RecordShot(*engine_, boss->Position() + Vec3{0, 1.4f, 0}, companion->Position() + Vec3{0.3f, 1.0f, 0}, boss, true);
  RecordShot(*engine_, companion->Position() + Vec3{0, 1.4f, 0}, enemy->Position() + Vec3{0, 1.2f, 0}, companion, true);
  PixelImage fight = Draw();
  KeepShot(fight, "firefight");
  EXPECT_EQ(renderer_->Scene().LastStats().tracers, 3u);

  // The barrel 12 m ahead goes up: a bright, warm fireball where it stood.
  auto* barrel = Find("barrel_0")->GetComponent<BarrelExplotionHandlerScript>();
  ASSERT_NE(barrel, nullptr);
  const Vec3 base = Find("barrel_0")->Position();
  MeanColor before = Around(quiet, base + Vec3{0, 1.0f, 0}, 30);
  for (int i = 0; i < 3; ++i) barrel->DoDamageExplodeBarrel();
  RunDrawn(6);
  PixelImage blast = Draw();
  KeepShot(blast, "explosion");
  MeanColor fire = Around(blast, base + Vec3{0, 1.0f, 0}, 30);
  EXPECT_GT(fire.Luma(), before.Luma() + 40) << before.Luma() << " -> " << fire.Luma();
  EXPECT_GT(fire.r, fire.b + 50) << "fire, not grey";
  EXPECT_GT(renderer_->Scene().LastStats().decals, 0u) << "a scorch under it";

  // Five seconds on the blast and the shots are over: nothing hangs in the air.
  RunDrawn(300);
  PixelImage after = Draw();
  EXPECT_EQ(ParticlesDrawn(), 0);
  EXPECT_EQ(renderer_->Scene().LastStats().tracers, 0u);
  MeanColor sky = Around(after, base + Vec3{0, 4.0f, 0}, 30), skyBefore = Around(quiet, base + Vec3{0, 4.0f, 0}, 30);
  EXPECT_LT(ColorDistance(sky, skyBefore), 12) << "the air over the barrel is clear again";
}

TEST_F(LevelLookTest, ADeadSoldiersSmokeIsSoftAndBrief) {
  Look({0.5f, 1.7f, 16}, {-1, 1.0f, 24});
  PixelImage before = Draw();
  Entity* enemy = Find("Enemy");
  enemy->GetComponent<SoldierHealth>()->Damage(500);
  Find("Enemy/Smoke")->SetActive(true);  // as the soldier's death turns its smoke on, for good
  RunDrawn(45);
  PixelImage smoky = Draw();
  KeepShot(smoky, "death_smoke");
  EXPECT_GT(ParticlesDrawn(), 0);
  // Through the smoke the hedge still shows: translucent puffs, not a grey block.
  MeanColor hedge = Around(smoky, {-3.0f, 1.2f, 25.0f}, 10), hedgeBefore = Around(before, {-3.0f, 1.2f, 25.0f}, 10);
  EXPECT_GT(hedge.g, hedge.b + 8) << "still green behind the smoke";
  (void)hedgeBefore;
  // Eight seconds on the smoke is gone, though its object stays switched on.
  RunDrawn(480);
  EXPECT_TRUE(Find("Enemy/Smoke")->ActiveSelf());
  EXPECT_EQ(ParticlesDrawn(), 0);
}

// The graphics choice lives in the settings store and is applied at the next frame drawn: the
// sun's shadows, the share of the window the 3D pass draws (the interface stays at full size),
// a value out of range brought into it and told once.
TEST_F(LevelLookTest, TheStoredGraphicsChoiceAppliesAtTheNextFrame) {
  renderer_->Scene().ForceQuality(std::nullopt);
  Look({0, 1.7f, 0}, {0, 1.5f, 20});
  struct Case {
    std::optional<int> shadows, scale;
    bool drawnWithShadows;
    int width, height;
    size_t logged;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, true, 1280, 720, 0},  // nothing stored: the high preset
      {0, 50, false, 640, 360, 0},                       // the low preset's choice
      {1, 75, true, 960, 540, 0},
      {1, 20, true, 640, 360, 1},                        // below 50 %: drawn at 50 %, told once
      {1, 400, true, 1280, 720, 1},                      // above 100 %: full size
  };
  for (const Case& c : cases) {
    if (c.shadows) engine_->Store().SetInt(RenderQuality::kShadowsKey, *c.shadows);
    if (c.scale) engine_->Store().SetInt(RenderQuality::kRenderScaleKey, *c.scale);
    size_t before = DebugLog().Lines().size();
    Draw();
    Draw();
    const SceneStats& stats = renderer_->Scene().LastStats();
    EXPECT_EQ(stats.shadows, c.drawnWithShadows) << c.scale.value_or(-1);
    EXPECT_EQ(stats.sceneWidth, c.width) << c.scale.value_or(-1);
    EXPECT_EQ(stats.sceneHeight, c.height) << c.scale.value_or(-1);
    EXPECT_EQ(DebugLog().Lines().size() - before, c.logged) << c.scale.value_or(-1);
  }
}

}  // namespace
}  // namespace outpost::render
