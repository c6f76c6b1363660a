// Objects that are neither level geometry nor figures (barrels, a dead soldier's dropped gun,
// a burst barrel's debris, thrown grenades, the death marker, plain solid objects) are drawn
// as their colliders' shapes where they stand; a soldier's hit boxes, triggers, disabled
// colliders and the body holding the camera are not (tests/render/data/render_objects.json).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "game/GameClasses.h"
#include "game/combat/BarrelExplotionHandlerScript.h"
#include "platform/PlatformModules.h"
#include "platform/ai/SoldierHealth.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/fps/FpsTemplates.h"
#include "platform/physics/BoxCollider.h"
#include "platform/store/SettingsStore.h"
#include "render/FrameRenderer.h"
#include "render/ObjectShapes.h"
#include "render/SidePalette.h"
#include "tests/render/RenderTestWindow.h"

namespace outpost::render {
namespace {

namespace fs = std::filesystem;

bool Same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

class ObjectDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameClasses();
    dir_ = fs::path(::testing::TempDir()) / ("outpost-objects-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "scenes");
    fs::copy_file(fs::path(OUTPOST_CONTENT_DIR) / "../tests/render/data/render_objects.json",
                  dir_ / "scenes/render_objects.json");
    fs::copy(fs::path(OUTPOST_CONTENT_DIR) / "prefabs", dir_ / "prefabs");
    EngineConfig config;
    config.contentDir = dir_.string();
    engine_ = std::make_unique<Engine>(config);
    InstallPlatformModules(*engine_);
    ASSERT_TRUE(engine_->Scenes().LoadSceneNow("render_objects")) << engine_->Scenes().LastLoadError();
    engine_->RunFrame(1.0 / 60);
  }
  void TearDown() override {
    renderer_.reset();
    engine_.reset();
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  Entity* Find(const char* path) { return engine_->Scenes().ActiveScene()->FindPath(path); }
  Entity* Camera() { return Find("Player/Head/Camera"); }
  std::vector<SolidPart> Solids(size_t* objects = nullptr) {
    std::vector<SolidPart> parts;
    size_t n = 0;
    for (auto& root : engine_->Scenes().ActiveScene()->Roots()) n += CollectSolids(*root, Camera(), parts);
    if (objects) *objects = n;
    return parts;
  }
  static size_t CountColor(const std::vector<SolidPart>& parts, ObjectLook look) {
    return static_cast<size_t>(
        std::count_if(parts.begin(), parts.end(), [&](const SolidPart& p) { return Same(p.color, ColorOf(look)); }));
  }
  // A soldier killed by a bullet's worth of damage: it ragdolls and lets its gun fall.
  Entity* KillSoldierAndDropItsGun() {
    Entity* soldier = Find("Soldier");
    Entity* gun = Find("Soldier/Rifle");
    if (!soldier || !gun) return nullptr;
    soldier->GetComponent<SoldierHealth>()->Damage(500);
    for (int i = 0; i < 150; ++i) engine_->RunFrame(1.0 / 60);  // the gun lands and settles
    return gun;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine_->RunFrame(1.0 / 60);
  }

  fs::path dir_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<FrameRenderer> renderer_;
};

TEST_F(ObjectDrawTest, SolidObjectsAreDrawnAndTheSoldiersOwnCollidersAreNot) {
  size_t objects = 0;
  std::vector<SolidPart> parts = Solids(&objects);
  // The barrel, the crate and the rock; not the soldier's hit boxes or its held gun (the figure
  // stands for them), not the trigger zone, the disabled box, nor the player's mover, its head
  // round the camera or the pack on its back.
  EXPECT_EQ(objects, 3u);
  EXPECT_EQ(CountColor(parts, ObjectLook::Barrel), 1u) << "one red drum";
  EXPECT_EQ(CountColor(parts, ObjectLook::Crate), 1u);
  EXPECT_EQ(CountColor(parts, ObjectLook::Plain), 1u) << "the rock";
  EXPECT_EQ(CountColor(parts, ObjectLook::Gun), 0u);
  auto drum = std::find_if(parts.begin(), parts.end(), [](const SolidPart& p) { return Same(p.color, ColorOf(ObjectLook::Barrel)); });
  ASSERT_NE(drum, parts.end());
  EXPECT_EQ(drum->mesh, SolidMesh::Cylinder);
  EXPECT_NEAR(drum->position.y, 0.55f, 1e-3f) << "the capsule's centre above the barrel's foot";
  EXPECT_NEAR(drum->size.x, 0.7f, 1e-3f);
  EXPECT_NEAR(drum->size.y, 1.1f, 1e-3f);

  // Dead: the ragdoll's hit boxes are physics-driven and switched on, and still not drawn; the
  // dropped gun is, where it fell, and follows it.
  Entity* gun = KillSoldierAndDropItsGun();
  ASSERT_NE(gun, nullptr);
  ASSERT_EQ(gun->Parent(), nullptr) << "the soldier let go of its gun";
  parts = Solids(&objects);
  EXPECT_EQ(objects, 4u);
  ASSERT_EQ(CountColor(parts, ObjectLook::Gun), 1u);
  auto gunPart = std::find_if(parts.begin(), parts.end(), [](const SolidPart& p) { return Same(p.color, ColorOf(ObjectLook::Gun)); });
  Vec3 centre = gun->TransformPoint(gun->GetComponent<BoxCollider>()->center);
  EXPECT_LT(Length(gunPart->position - centre), 1e-3f);
  EXPECT_LT(gunPart->position.y, 0.5f) << "on the ground, not in the dead soldier's hands";

  // The barrel bursts into four debris pieces and is gone.
  auto* barrel = Find("barrel_0")->GetComponent<BarrelExplotionHandlerScript>();
  for (int i = 0; i < 3; ++i) barrel->DoDamageExplodeBarrel();
  Run(3);
  parts = Solids();
  EXPECT_EQ(CountColor(parts, ObjectLook::Barrel), 0u);
  EXPECT_EQ(CountColor(parts, ObjectLook::Debris), 4u);

  // A thrown grenade without a collider gets a small olive body; one with a collider is drawn
  // as it; the death marker gets a cube.
  size_t before = Solids(&objects).size(), objectsBefore = objects;
  for (const char* name : {"Grenade", "SmokeGrenade", "DeathMarker"}) {
    Entity* proto = fps::FindTemplate(*engine_, name, "ObjectDrawTest");
    ASSERT_NE(proto, nullptr) << name;
    ASSERT_NE(engine_->Objects().Spawn(*proto, {0, 1, 5}, Quat::Identity()), nullptr) << name;
  }
  Run(1);
  parts = Solids(&objects);
  EXPECT_EQ(objects, objectsBefore + 3);
  EXPECT_EQ(CountColor(parts, ObjectLook::Grenade), 2u);
  EXPECT_EQ(CountColor(parts, ObjectLook::Marker), 1u);
  EXPECT_EQ(parts.size(), before + 5) << "two grenades with their levers, one marker";
}

// Where a world point lands on the 1280×720 screen seen from (0, 1.6, 0) looking down +Z with
// a 60° vertical field of view.
Vec2 Screen(Vec3 p) {
  const float f = 360.0f / std::tan(30.0f * kDegToRad);
  return {640 + p.x / p.z * f, 360 - (p.y - 1.6f) / p.z * f};
}

struct Rgb {
  int r, g, b;
};
Rgb PixelAt(const PixelImage& img, Vec2 at) {
  uint8_t p[4];
  img.At(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)), p);
  return {p[0], p[1], p[2]};
}

TEST_F(ObjectDrawTest, ABarrelAndADroppedGunAreDrawnWhereTheyStand) {
  std::string why;
  if (!testing::SharedWindow(why)) GTEST_SKIP() << "no OpenGL context: " << why;
  renderer_ = std::make_unique<FrameRenderer>();
  auto draw = [&] {
    renderer_->Draw(*engine_, 1280, 720);
    return renderer_->Capture();
  };
  Entity* gun = KillSoldierAndDropItsGun();
  ASSERT_NE(gun, nullptr);
  PixelImage shown = draw();
  EXPECT_EQ(renderer_->Scene().LastStats().solids, 4u);

  // The barrel at (-1.5, 0, 6): red body low down, the yellow hazard band above its middle,
  // and the ground beside it.
  Rgb body = PixelAt(shown, Screen({-1.5f, 0.3f, 5.65f}));
  EXPECT_GT(body.r, body.g + 60) << body.r << "," << body.g << "," << body.b;
  EXPECT_GT(body.r, body.b + 60);
  Rgb band = PixelAt(shown, Screen({-1.5f, 0.68f, 5.64f}));
  EXPECT_GT(band.r, 120) << band.r << "," << band.g << "," << band.b;
  EXPECT_GT(band.g, band.b + 60) << "yellow, not red";
  Rgb ground = PixelAt(shown, Screen({-2.4f, 0, 6}));
  EXPECT_GT(ground.g, ground.r) << "green ground beside the barrel";

  // The gun lies where it fell: its model (steel and wood) there, not the green ground, and
  // the ground once the gun is gone.
  Vec3 centre = gun->TransformPoint(gun->GetComponent<BoxCollider>()->center);
  Rgb on = PixelAt(shown, Screen(centre));
  EXPECT_LE(on.g, on.r) << on.r << "," << on.g << "," << on.b;
  gun->SetActive(false);
  PixelImage without = draw();
  Rgb off = PixelAt(without, Screen(centre));
  EXPECT_GT(std::abs(off.r - on.r) + std::abs(off.g - on.g) + std::abs(off.b - on.b), 60)
      << "the dark pixel is the gun's (not the ragdoll's)";
  EXPECT_EQ(renderer_->Scene().LastStats().solids, 3u);
  if (const char* dump = std::getenv("OUTPOST_DUMP_SCREENSHOTS")) {
    std::string error;
    WritePng(shown, std::string(dump) + "/objects.png", error);
  }
}

// Moving objects are drawn instanced by mesh and surface: fifty more crates in view add their
// instances but at most a draw a pass; two hundred behind the camera, beyond the shadow map's
// reach, add no draw, no instance and no pixel.
TEST_F(ObjectDrawTest, DrawsFollowWhatIsOnScreenNotHowManyObjectsThereAre) {
  std::string why;
  if (!testing::SharedWindow(why)) GTEST_SKIP() << "no OpenGL context: " << why;
  renderer_ = std::make_unique<FrameRenderer>();
  auto crate = [&](const std::string& name, Vec3 at) {
    Entity* e = engine_->Objects().CreateEntity(name);
    e->SetPosition(at);
    e->AddComponent<BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
  };
  auto draw = [&] {
    renderer_->Draw(*engine_, 1280, 720);
    return renderer_->Scene().LastStats();
  };
  const SceneStats before = draw();
  ASSERT_TRUE(before.shadows);
  for (int i = 0; i < 50; ++i)
    crate("Crate" + std::to_string(i), {static_cast<float>(i % 10) * 1.2f - 6, 0.4f, 14 + static_cast<float>(i / 10) * 1.5f});
  const SceneStats inView = draw();
  EXPECT_EQ(inView.solids, before.solids + 50);
  EXPECT_EQ(inView.instances, before.instances + 50);
  EXPECT_LE(inView.drawCalls, before.drawCalls + 2) << "the crates' batch: one draw in the view, one in the shadow map";
  const PixelImage shown = renderer_->Capture();

  for (int i = 0; i < 200; ++i)
    crate("Crate" + std::to_string(100 + i),
          {static_cast<float>(i % 20) * 2 - 20, 0.4f, -150 - static_cast<float>(i / 20) * 2});
  const SceneStats behind = draw();
  EXPECT_EQ(behind.solids, inView.solids + 200) << "every crate is looked at";
  EXPECT_EQ(behind.instances, inView.instances);
  EXPECT_EQ(behind.shadowCasters, inView.shadowCasters);
  EXPECT_EQ(behind.drawCalls, inView.drawCalls);
  const PixelImage again = renderer_->Capture();
  ASSERT_EQ(again.width, shown.width);
  ASSERT_EQ(again.height, shown.height);
  long differ = 0;
  for (int y = 0; y < shown.height; y += 2)
    for (int x = 0; x < shown.width; x += 2) {
      const Rgb a = PixelAt(shown, {static_cast<float>(x), static_cast<float>(y)});
      const Rgb b = PixelAt(again, {static_cast<float>(x), static_cast<float>(y)});
      if (a.r != b.r || a.g != b.g || a.b != b.b) ++differ;
    }
  EXPECT_EQ(differ, 0);
}

// A dropped gun is a pickup: it glows in the palette's pickup colour, green in the standard
// palette and white in the colour-blind one, chosen in the store and drawn in the next frame.
TEST_F(ObjectDrawTest, ADroppedGunGlowsInThePalettesPickupColour) {
  std::string why;
  if (!testing::SharedWindow(why)) GTEST_SKIP() << "no OpenGL context: " << why;
  renderer_ = std::make_unique<FrameRenderer>();
  Entity* gun = KillSoldierAndDropItsGun();
  ASSERT_NE(gun, nullptr);
  const Vec2 at = Screen(gun->TransformPoint(gun->GetComponent<BoxCollider>()->center));
  auto drawn = [&](int palette) {
    engine_->Store().SetInt(SidePalette::kKey, palette);
    renderer_->Draw(*engine_, 1280, 720);
    return renderer_->Capture();
  };
  const PixelImage standard = drawn(0), colourBlind = drawn(1);
  // Green over red, summed over the pixels round the gun that the palette changes.
  long changed = 0, standardLead = 0, colourBlindLead = 0;
  for (int y = static_cast<int>(at.y) - 60; y < static_cast<int>(at.y) + 60; ++y)
    for (int x = static_cast<int>(at.x) - 90; x < static_cast<int>(at.x) + 90; ++x) {
      const Rgb a = PixelAt(standard, {static_cast<float>(x), static_cast<float>(y)});
      const Rgb b = PixelAt(colourBlind, {static_cast<float>(x), static_cast<float>(y)});
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 6) continue;
      ++changed;
      standardLead += a.g - a.r;
      colourBlindLead += b.g - b.r;
    }
  EXPECT_GT(changed, 20) << "the glow round the gun follows the palette";
  EXPECT_GT(standardLead, colourBlindLead + 4 * changed) << "green in the standard palette, white in the other";
}

}  // namespace
}  // namespace outpost::render

namespace outpost::render {
namespace {

// The first level as it ships: its barrels stand as red drums, and the dance at the end
// shows its models as dancing figures.
TEST(ObjectDrawEnv1, BarrelsAreDrumsAndTheDanceModelsDance) {
  RegisterGameClasses();
  Engine engine;
  InstallPlatformModules(engine);
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Env_1")) << engine.Scenes().LastLoadError();
  engine.RunFrame(1.0 / 60);
  Scene* scene = engine.Scenes().ActiveScene();
  const Entity* camera = scene->FindPath("Player/Camera");
  ASSERT_NE(camera, nullptr);
  std::vector<SolidPart> parts;
  for (auto& root : scene->Roots()) CollectSolids(*root, camera, parts);
  size_t drums = 0;
  for (const SolidPart& p : parts) drums += p.mesh == SolidMesh::Cylinder && Same(p.color, ColorOf(ObjectLook::Barrel));
  EXPECT_GE(drums, 6u) << "the six barrels every level has";
  for (const SolidPart& p : parts) EXPECT_GT(Length(p.position - camera->Position()), 0.8f) << "nothing drawn round the eye";

  Entity* dance = scene->FindPath("Dance");
  ASSERT_NE(dance, nullptr);
  dance->SetActive(true);
  engine.RunFrame(1.0 / 60);
  for (int i = 0; i < 5; ++i) {
    Entity* model = scene->FindPath("Dance/model_" + std::to_string(i));
    ASSERT_NE(model, nullptr) << i;
    EXPECT_EQ(FigureKindOf(*model), FigureKind::Soldier) << i;
    EXPECT_EQ(PoseOf(*model).kind, PoseKind::Dance) << i;
  }
}

}  // namespace
}  // namespace outpost::render
