// The small scene behaviours on objects made in code: the timers that hide or remove their
// object (game time, so a pause holds them), the turners, and a label facing the camera.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/GameClasses.h"
#include "platform/PlatformModules.h"
#include "game/behaviours/AutoDisabler.h"
#include "game/behaviours/Deactivate.h"
#include "game/behaviours/DestroyThis.h"
#include "game/behaviours/EnemyBulletAIDestroyer.h"
#include "game/behaviours/FaceCamera_Late.h"
#include "game/behaviours/ObjectDisabler.h"
#include "game/behaviours/RenderParticleCamera.h"
#include "game/behaviours/Rotator.h"
#include "game/behaviours/materialChanger.h"
#include "game/behaviours/rotateWithTouch.h"
#include "game/behaviours/SelfDestruct.h"
#include "game/behaviours/SpinLogic.h"
#include "game/behaviours/cfxBloodParticleDestroyer.h"
#include "game/behaviours/destroy.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/RenderTextureName.h"

namespace outpost::test {
namespace {

class SmallBehavioursTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameClasses();
    InstallPlatformModules(engine);
  }
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.RunFrame(1.0 / 60);
  }
  Engine engine;
};

// Each timer, by what it does to its object and when (game time): gone or hidden just after
// its time, untouched just before; a pause in between holds it.
TEST_F(SmallBehavioursTest, TimersHideOrRemoveTheirObjectAtTheirTime) {
  struct Case {
    const char* what;
    std::function<void(Entity&)> add;
    double seconds;
    bool removes;  // else hides
  } cases[] = {
      {"AutoDisabler", [](Entity& e) { e.AddComponent<AutoDisabler>()->time = 1.5f; }, 1.5, false},
      {"ObjectDisabler hides", [](Entity& e) {
         auto* c = e.AddComponent<ObjectDisabler>();
         c->disableTime = 1;
         c->isDiable = true;
       }, 1, false},
      {"ObjectDisabler removes", [](Entity& e) { e.AddComponent<ObjectDisabler>()->disableTime = 1; }, 1, true},
      {"Deactivate", [](Entity& e) { e.AddComponent<Deactivate>(); }, 3, false},
      {"SelfDestruct", [](Entity& e) { e.AddComponent<SelfDestruct>()->lifeTime = 2; }, 2, true},
      {"destroy", [](Entity& e) { e.AddComponent<destroy>(); }, 10, true},
      {"cfxBloodParticleDestroyer", [](Entity& e) { e.AddComponent<cfxBloodParticleDestroyer>(); }, 0.5, true},
      {"EnemyBulletAIDestroyer", [](Entity& e) { e.AddComponent<EnemyBulletAIDestroyer>(); }, 0.5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Entity* e = engine.Objects().CreateEntity(c.what);
    Ref<Entity> ref(e);
    e->SetActive(false);  // configured first, then shown, as a scene builds it
    c.add(*e);
    e->SetActive(true);
    Seconds(c.seconds * 0.5);
    engine.GetTime().timeScale = 0;
    Seconds(30);  // paused
    engine.GetTime().timeScale = 1;
    Seconds(c.seconds * 0.5 - 0.05);
    ASSERT_TRUE(ref);
    EXPECT_TRUE(ref->ActiveSelf());
    Seconds(0.1);
    if (c.removes)
      EXPECT_FALSE(ref) << "removed";
    else
      EXPECT_FALSE(ref && ref->ActiveSelf()) << "hidden";
  }
}

// A Rotator keeps only the yaw and turns it by the curve; SpinLogic turns 0.55° a frame.
TEST_F(SmallBehavioursTest, TurnersTurnAboutTheVertical) {
  Entity* r = engine.Objects().CreateEntity("rotator");
  r->SetLocalRotation(Quat::Euler(30, 40, 20));
  auto* rot = r->AddComponent<Rotator>();
  rot->curve = {{0, 1}, {1, 1}};
  rot->speed = 2;
  Entity* s = engine.Objects().CreateEntity("spinner");
  s->AddComponent<SpinLogic>();
  Seconds(1);
  const Vec3 up = r->LocalRotation() * Vec3::Up();
  EXPECT_NEAR(up.y, 1, 1e-4) << "pitch and roll are gone";
  const Vec3 f = s->LocalRotation() * Vec3::Forward();
  EXPECT_NEAR(std::fabs(std::atan2(f.x, f.z)) * 57.29578f, 0.55f * 60, 0.05f);
}

// A finger dragging across the screen (not on a widget) turns a showcase model about the
// vertical; a flashing object alternates its two materials at its delay.
TEST_F(SmallBehavioursTest, DragsTurnShowcaseModelsAndMaterialsFlash) {
  Entity* model = engine.Objects().CreateEntity("model");
  model->AddComponent<rotateWithTouch>();
  Entity* sign = engine.Objects().CreateEntity("sign");
  sign->SetActive(false);
  auto* flash = sign->AddComponent<materialChanger>();
  flash->delay = 0.5f;
  flash->origional = "neon";
  flash->FadeMaterial = "neon_dim";
  sign->SetActive(true);
  Seconds(0.1);
  EXPECT_EQ(flash->material, "neon");
  Input& input = engine.Get<Input>();
  input.PointerDown(1, {600, 400});
  Seconds(1.0 / 60);
  input.PointerMove(1, {650, 400});  // half a drag unit to the right
  Seconds(1.0 / 60);
  const Vec3 f = model->Forward();
  EXPECT_NEAR(std::atan2(f.x, f.z) * 57.29578f, -30, 0.5f) << "60 degrees a drag unit, turned against the drag";
  Seconds(0.45);
  EXPECT_EQ(flash->material, "neon_dim");
  Seconds(0.5);
  EXPECT_EQ(flash->material, "neon");
}

// A label faces the camera: its forward is the camera's backward, whichever way it looks.
TEST_F(SmallBehavioursTest, ALabelFacesTheCamera) {
  Entity* cam = engine.Objects().CreateEntity("camera");
  cam->SetTag("MainCamera");
  cam->SetLocalRotation(Quat::Euler(10, 70, 0));
  Entity* label = engine.Objects().CreateEntity("label");
  label->AddComponent<FaceCamera_Late>();
  Seconds(0.1);
  const Vec3 f = label->Forward(), back = cam->Rotation() * Vec3{0, 0, -1};
  EXPECT_NEAR(Dot(f, back), 1, 1e-4);
}

// The particle camera names its picture on its image, by the camera's path and the size; the
// window build reads the name back to draw it. A size out of range falls back to 256 × 256.
TEST_F(SmallBehavioursTest, AParticleCameraShowsItsPictureOnItsImage) {
  struct Case {
    std::vector<int> resolution;
    int width, height;
  } cases[] = {{{512, 128}, 512, 128}, {{0, 64}, 256, 256}, {{64}, 256, 256}, {{64, 5000}, 256, 256}};
  for (const Case& c : cases) {
    Entity* rig = engine.Objects().CreateEntity("rig:1");  // a name may hold the separator
    Entity* eye = engine.Objects().CreateEntity("eye", rig);
    eye->SetActive(false);  // configured first, as a scene does, then created
    Entity* shown = engine.Objects().CreateEntity("shown");
    auto* image = shown->AddComponent<Image>();
    auto* camera = eye->AddComponent<RenderParticleCamera>();
    camera->imageResolution = c.resolution;
    camera->targetImage = image;
    eye->SetActive(true);
    Seconds(0.05);
    CameraPictureName picture;
    ASSERT_TRUE(ParseRenderTextureName(image->sprite, picture)) << image->sprite;
    EXPECT_EQ(image->sprite, camera->renderTexture);
    EXPECT_EQ(picture.cameraPath, "rig:1/eye");
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    EXPECT_EQ(picture.depthBits, 32);
    engine.Objects().Destroy(rig);
    engine.Objects().Destroy(shown);
    Seconds(0.02);
  }
  // Names that are not a camera's picture.
  CameraPictureName picture;
  for (const char* name : {"", "button", "rt:", "rt:cam", "rt:cam:64x64", "rt::64x64:d24", "rt:cam:64x:d24",
                           "rt:cam:0x64:d24", "rt:cam:64x64:24", "rt:cam:64x64:d", "rt:cam:99999999x64:d24"})
    EXPECT_FALSE(ParseRenderTextureName(name, picture)) << name;
}

}  // namespace
}  // namespace outpost::test
