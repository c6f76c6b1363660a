// Throwing weapons: draw, throw after the throw delay, re-equip after the re-equip delay;
// the thrown body's fuse and the explosion hook.
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/fps/Explosion.h"
#include "platform/fps/ThrownGrenade.h"
#include "platform/fps/FpsHooks.h"
#include "tests/platform/fps/FpsFixture.h"

namespace outpost::test {

namespace {
// These are passed as templates, not scene objects, so none exists in the scene until a throw or a
// fuse creates it.
const char* kGrenades = R"({"name": "Grenade", "components": [{"type": "ThrownGrenade", "fuse": 1.5},
    {"type": "Explosion", "radius": 5, "damage": 80}]},
  {"name": "SmokeGrenade", "components": [{"type": "ThrownGrenade", "fuse": 1.0, "smokeEffect": "Smoke"}]},
  {"name": "Smoke"})";

// Counts live root objects by name. Those already marked for destruction are left out, since they
// can still be listed among the roots.
int CountNamed(Engine& e, const std::string& name) {
  int n = 0;
  for (auto& root : e.Scenes().ActiveScene()->Roots())
    if (root->Name() == name && root->IsAlive() && !root->IsPendingDestroy()) ++n;
  return n;
}
}  // namespace

TEST_F(FpsTest, GrenadeThrowDrawsThrowsAfterHalfASecondAndReequipsTwoSecondsLater) {
  LoadRange("", kGrenades);
  Seconds(0.5);
  std::vector<std::string> reequip;
  Holder().beforeReequip = [&](const std::string& w) { reequip.push_back(w); };
  int explosions = 0;
  engine->Get<FpsHooks>().exploded.Subscribe(nullptr, [&](Explosion&) { ++explosions; });

  std::string error;
  ASSERT_TRUE(engine->Objects().CallOp(Holder(), "ThrowWeapon", OpArg(std::string("5GrenadeThrow")), error)) << error;
  EXPECT_EQ(Holder().CurrentWeaponName(), "5GrenadeThrow");
  // 28 frames, two short of the throw at frame 30; the next four frames step past it, so the pair
  // brackets the 0.5 s delay.
  Seconds(0.5 - 2.0 / 60);
  EXPECT_EQ(CountNamed(*engine, "Grenade"), 0);
  Seconds(4.0 / 60);
  EXPECT_EQ(CountNamed(*engine, "Grenade"), 1) << "thrown 0.5 s after the draw";
  Seconds(1.5);
  EXPECT_EQ(explosions, 1) << "the fuse of 1.5 s ended";
  // The blast and the removal of the body are checked apart, with one frame in between for the
  // destruction to finish.
  Frames(1);
  EXPECT_EQ(CountNamed(*engine, "Grenade"), 0) << "the body is gone after its blast";
  EXPECT_EQ(Holder().CurrentWeaponName(), "5GrenadeThrow");
  // This brings the total to 153 frames; the pistol is due at 30 + 120 = 150.
  Seconds(0.5);
  EXPECT_EQ(Holder().CurrentWeaponName(), "2Pistol") << "re-equipped 2 s after the throw";
  EXPECT_EQ(reequip, (std::vector<std::string>{"2Pistol"}));
}

TEST_F(FpsTest, SmokeThrowLeavesSmokeAndAThrowOfAGunIsRefused) {
  LoadRange("", kGrenades);
  Seconds(0.5);
  std::string error;
  ASSERT_TRUE(engine->Objects().CallOp(Holder(), "ThrowWeapon", OpArg(std::string("6GrenadeThrow")), error)) << error;
  // 98 frames: the throw comes at about 30 and the 1.0 s fuse ends near 90, which leaves a small
  // margin.
  Seconds(0.6 + 1.0 + 2.0 / 60);
  EXPECT_EQ(CountNamed(*engine, "Smoke"), 1);
  EXPECT_EQ(CountNamed(*engine, "SmokeGrenade"), 0);

  Seconds(2);
  ASSERT_EQ(Holder().CurrentWeaponName(), "2Pistol");
  // The call itself succeeds even for a gun, so the refusal shows only in the weapon staying the
  // same.
  ASSERT_TRUE(engine->Objects().CallOp(Holder(), "ThrowWeapon", OpArg(std::string("3Shotgun")), error));
  EXPECT_EQ(Holder().CurrentWeaponName(), "2Pistol") << "a gun is not thrown";
}

}  // namespace outpost::test
