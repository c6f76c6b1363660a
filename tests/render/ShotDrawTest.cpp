// Tracers and muzzle flashes: where the sprites of a shot are over its short life, and a
// firefight scene drawn by the real renderer (the player's and a soldier's shots streak and
// flash where the view puts them; the result panel's labels sit where its layout says).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/GameClasses.h"
#include "platform/PlatformModules.h"
#include "platform/ai/SoldierGun.h"
#include "platform/ai/TeamMember.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/fps/ShotTrace.h"
#include "platform/fps/WeaponHolder.h"
#include "platform/ui/UiRect.h"
#include "render/FrameRenderer.h"
#include "render/ShotEffects.h"
#include "tests/render/RenderTestWindow.h"

namespace outpost::render {
namespace {

namespace fs = std::filesystem;

size_t CountOf(const std::vector<ShotSprite>& s, ShotSpriteKind kind) {
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [&](const ShotSprite& x) { return x.kind == kind; }));
}

TEST(ShotSprites, AShotFlashesStreaksAlongItsPathAndIsGone) {
  ShotTrace trace;
  // A soldier's 40 m shot that hit, fired at t = 10 s.
  trace.Record({0, {0, 1.5f, 0}, {0, 1.5f, 40}, 10.0, 7, 1, true});
  ShotView view;
  view.eye = {5, 1.6f, 0};
  std::vector<ShotSprite> s;
  struct Moment {
    double now;
    size_t flashes, tracers, sparks;
  };
  const float v = ShotTiming::kTracerSpeed, len = ShotTiming::kTracerLength;
  const Moment moments[] = {
      {10.0, 1, 1, 1},   // the frame of the shot: flash, a streak from the muzzle, spark at the hit
      {10.07, 0, 1, 1},  // the flash is over, the spark not yet
      {10.2, 0, 0, 0},   // 40 m at 320 m/s: gone after an eighth of a second
      {9.0, 0, 0, 0},    // a clock behind the shot (another scene's) shows nothing
  };
  for (const Moment& m : moments) {
    s.clear();
    view.now = m.now;
    BuildShotSprites(&trace, view, s);
    EXPECT_EQ(CountOf(s, ShotSpriteKind::Flash), m.flashes) << m.now;
    EXPECT_EQ(CountOf(s, ShotSpriteKind::Tracer), m.tracers) << m.now;
    EXPECT_EQ(CountOf(s, ShotSpriteKind::Spark), m.sparks) << m.now;
  }
  // Mid-flight the streak is its length long and has moved on at the tracer's speed.
  s.clear();
  view.now = 10.05;
  BuildShotSprites(&trace, view, s);
  auto tracer = std::find_if(s.begin(), s.end(), [](const ShotSprite& x) { return x.kind == ShotSpriteKind::Tracer; });
  ASSERT_NE(tracer, s.end());
  EXPECT_NEAR(tracer->to.z, 0.05f * v + len, 1e-3f);
  EXPECT_NEAR(tracer->to.z - tracer->from.z, len, 1e-3f);
  EXPECT_GT(tracer->color.r, 0.9f);

  // The player's own shot leaves from the weapon in view, not from the eye.
  trace.Record({0, {0, 1.6f, 0}, {0, 1.6f, 30}, 11.0, 42, 0, false});
  view.now = 11.0;
  view.playerId = 42;
  view.hasPlayerMuzzle = true;
  view.playerMuzzle = {0.17f, 1.45f, 0.9f};
  s.clear();
  BuildShotSprites(&trace, view, s);
  ASSERT_EQ(s.size(), 2u) << "a flash and a streak; no spark for a miss";
  EXPECT_NEAR(Length(s[0].from - view.playerMuzzle), 0.03f, 1e-3f);
  EXPECT_NEAR(Length(s[1].from - view.playerMuzzle), 0, 1e-4f);
  EXPECT_LT(s[0].size, 0.3f) << "a flash at arm's length is small";
}

// The firefight scene from tests/data, with the game's pictures, in a content folder of its own.
class FirefightDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!testing::SharedWindow(why)) GTEST_SKIP() << "no OpenGL context: " << why;
    RegisterGameClasses();
    dir_ = fs::path(::testing::TempDir()) / ("outpost-firefight-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "scenes");
    fs::copy_file(fs::path(OUTPOST_CONTENT_DIR) / "../tests/data/scenes/render_firefight.json",
                  dir_ / "scenes/render_firefight.json");
    fs::copy(fs::path(OUTPOST_CONTENT_DIR) / "images", dir_ / "images");
    EngineConfig config;
    config.contentDir = dir_.string();
    engine_ = std::make_unique<Engine>(config);
    InstallPlatformModules(*engine_);
    renderer_ = std::make_unique<FrameRenderer>();
    ASSERT_TRUE(engine_->Scenes().LoadSceneNow("render_firefight")) << engine_->Scenes().LastLoadError();
    for (int i = 0; i < 20; ++i) engine_->RunFrame(1.0 / 60);  // past the weapon's equip time
  }
  void TearDown() override {
    renderer_.reset();
    engine_.reset();
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  PixelImage Draw() {
    renderer_->Draw(*engine_, 1280, 720);
    return renderer_->Capture();
  }
  Entity* Find(const char* path) { return engine_->Scenes().ActiveScene()->FindPath(path); }
  // Where a world point lands on the 1280×720 screen seen from the camera at (0, 1.6, 0)
  // looking down +Z with a 60° vertical field of view.
  static Vec2 Screen(Vec3 p) {
    const float f = 360.0f / std::tan(30.0f * kDegToRad);
    return {640 + p.x / p.z * f, 360 - (p.y - 1.6f) / p.z * f};
  }
  // The largest rise in brightness (sum of channels) within `radius` px of a point.
  static int Rise(const PixelImage& before, const PixelImage& after, Vec2 at, int radius = 6) {
    int best = -1000;
    for (int y = static_cast<int>(at.y) - radius; y <= static_cast<int>(at.y) + radius; ++y)
      for (int x = static_cast<int>(at.x) - radius; x <= static_cast<int>(at.x) + radius; ++x) {
        uint8_t a[4], b[4];
        before.At(x, y, a);
        after.At(x, y, b);
        best = std::max(best, (b[0] + b[1] + b[2]) - (a[0] + a[1] + a[2]));
      }
    return best;
  }

  fs::path dir_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<FrameRenderer> renderer_;
};

TEST_F(FirefightDrawTest, ThePlayersAndTheSoldiersShotsStreakAndFlash) {
  PixelImage quiet = Draw();
  EXPECT_EQ(renderer_->Scene().LastStats().tracers, 0u);

  auto* holder = Find("Player")->GetComponent<WeaponHolder>();
  ASSERT_TRUE(holder->Fire()) << "the rifle fires at the wall ahead";
  auto* gun = Find("Soldier")->GetComponent<SoldierGun>();
  gun->SetTarget(Find("Crate")->GetComponent<TeamMember>());
  gun->Fire();
  const ShotTrace* trace = engine_->Find<ShotTrace>();
  ASSERT_NE(trace, nullptr);
  ASSERT_EQ(trace->Size(), 2u);
  EXPECT_TRUE(trace->At(0).hit);
  EXPECT_NEAR(trace->At(0).end.z, 15.0f, 0.05f) << "the wall's near face";
  EXPECT_TRUE(trace->At(1).hit) << "the soldier's shot stops on the crate";

  PixelImage busy = Draw();
  const SceneStats& stats = renderer_->Scene().LastStats();
  EXPECT_EQ(stats.tracers, 2u);
  EXPECT_EQ(stats.flashes, 2u);
  // The soldier's streak runs from its muzzle towards the crate: bright along the line on
  // screen, a few metres out from the muzzle.
  Vec3 muzzle = trace->At(1).origin, end = trace->At(1).end;
  for (float along : {1.5f, 3.0f, 5.0f}) {
    Vec3 p = muzzle + Normalized(end - muzzle) * along;
    EXPECT_GT(Rise(quiet, busy, Screen(p)), 150) << along << " m along the soldier's shot";
  }
  EXPECT_GT(Rise(quiet, busy, Screen(muzzle), 10), 200) << "the soldier's muzzle flash";
  // The player's streak leaves the weapon at the lower right and runs to the crosshair.
  EXPECT_GT(Rise(quiet, busy, Screen({0.1f, 1.52f, 4}), 8), 150);
  // Away from both shots nothing changed.
  EXPECT_LT(Rise(quiet, busy, {200, 150}, 4), 10);

  // An eighth of a second later both streaks have reached their ends and are gone.
  for (int i = 0; i < 8; ++i) engine_->RunFrame(1.0 / 60);
  Draw();
  EXPECT_EQ(renderer_->Scene().LastStats().tracers, 0u);
  EXPECT_EQ(renderer_->Scene().LastStats().flashes, 0u);
  if (const char* dump = std::getenv("OUTPOST_DUMP_SCREENSHOTS")) {
    std::string error;
    WritePng(busy, std::string(dump) + "/firefight.png", error);
  }
}

// The hit marker: four bright strokes round the crosshair when the player's bullet stops on
// someone, for a quarter of a second; nothing for a shot into a wall or a soldier's shot.
TEST_F(FirefightDrawTest, AHitMarkerShowsBrieflyWhenThePlayersBulletLandsOnSomeone) {
  PixelImage plain;
  // Points on the two upper diagonals round the middle (the player's own streak runs up from
  // the lower right) that turned bright since `plain`.
  auto strokes = [&](const PixelImage& img) {
    int n = 0;
    for (int sx : {-1, 1})
      for (int sy : {-1})
        for (int d = 10; d <= 18; d += 2) {
          uint8_t a[4], b[4];
          plain.At(640 + sx * d, 360 + sy * d, a);
          img.At(640 + sx * d, 360 + sy * d, b);
          if (b[0] + b[1] + b[2] > a[0] + a[1] + a[2] + 90) ++n;
        }
    return n;
  };
  Entity* player = Find("Player");
  Entity* soldier = Find("Soldier");
  const Vec3 eye{0, 1.6f, 0}, chest = soldier->Position() + Vec3{0, 1.2f, 0};
  struct Case {
    const char* what;
    Entity* shooter;
    Vec3 from, end;
    bool hit;
    bool marker;
  };
  const Case cases[] = {
      {"a miss into the wall", player, eye, {0, 1.6f, 15}, true, false},
      {"a soldier's shot into the crate", soldier, chest, {-5, 1, 14}, true, false},
      {"the player's bullet in the soldier's chest", player, eye, chest, true, true},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 30; ++i) engine_->RunFrame(1.0 / 60);  // any earlier marker is over
    plain = Draw();
    RecordShot(*engine_, c.from, c.end, c.shooter, c.hit);
    PixelImage shown = Draw();
    EXPECT_EQ(renderer_->Scene().LastStats().hitMarker > 0, c.marker) << c.what;
    if (c.marker) EXPECT_GE(strokes(shown), 7) << c.what;
    else EXPECT_EQ(strokes(shown), 0) << c.what;
  }
  for (int i = 0; i < 18; ++i) engine_->RunFrame(1.0 / 60);  // 0.3 s on
  EXPECT_EQ(strokes(Draw()), 0) << "the marker is over";
}

TEST_F(FirefightDrawTest, TheResultPanelShowsItsLabelsWhereTheLayoutPutsThem) {
  auto rectOf = [&](const char* path) { return Find(path)->GetComponent<UiRect>()->ScreenRect(); };
  auto bright = [](const PixelImage& img, ScreenRectPx r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
        uint8_t p[4];
        img.At(x, y, p);
        if (p[0] > 220 && p[1] > 220 && p[2] > 220) ++n;
      }
    return n;
  };
  // The scene's own crosshair picture is in the middle (and the overlay draws none); the
  // result screen hides it as it opens.
  ScreenRectPx middle{620, 340, 40, 40};
  PixelImage before = Draw();
  EXPECT_GT(bright(before, middle), 100);
  Find("Hud/crosshair")->SetActive(false);
  Find("Hud/result")->SetActive(true);
  engine_->RunFrame(1.0 / 60);
  PixelImage shown = Draw();
  EXPECT_EQ(bright(shown, middle), 0) << "no crosshair over the result panel";
  ScreenRectPx title = rectOf("Hud/result/title"), kills = rectOf("Hud/result/kills"),
               heads = rectOf("Hud/result/headshots"), coin = rectOf("Hud/result/coin");
  EXPECT_EQ(title.x, 360);
  EXPECT_EQ(title.y, 205);
  EXPECT_GT(bright(shown, title), 1500) << "MISSION COMPLETE at 44 px";
  // "Kills 3" is left-aligned in its rect, "Headshots 1" right-aligned in its.
  EXPECT_GT(bright(shown, {kills.x, kills.y, kills.w / 2, kills.h}), 150);
  EXPECT_LT(bright(shown, {kills.x + kills.w * 0.6f, kills.y, kills.w * 0.4f, kills.h}), 20);
  EXPECT_GT(bright(shown, {heads.x + heads.w / 2, heads.y, heads.w / 2, heads.h}), 150);
  // The panel's dark face between the labels, and the gold coin picture in the middle below.
  uint8_t face[4], gold[4];
  shown.At(640, 300, face);
  shown.At(static_cast<int>(coin.x + coin.w / 2), static_cast<int>(coin.y + coin.h / 2 + 18), gold);
  EXPECT_LT(face[0] + face[1] + face[2], 200);
  EXPECT_GT(gold[0], 200);
  EXPECT_GT(gold[0], gold[2] + 100);
  EXPECT_LT(bright(before, title), bright(shown, title) / 4) << "no title before the panel opens";
  if (const char* dump = std::getenv("OUTPOST_DUMP_SCREENSHOTS")) {
    std::string error;
    WritePng(shown, std::string(dump) + "/result.png", error);
  }
}

}  // namespace
}  // namespace outpost::render
