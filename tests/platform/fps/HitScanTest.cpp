// Hit scans, crosshair tracking and explosions against real colliders.
#include "platform/ai/SoldierHealth.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/fps/CrosshairTracker.h"
#include "platform/fps/Explosion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/fps/FpsHooks.h"
#include "tests/platform/fps/FpsFixture.h"

namespace outpost::test {

namespace {

// A target 10 m ahead: a body capsule and a head sphere, each recording damage messages.
const char* kDummy = R"({"name": "Dummy", "position": [0, 0, 10], "components": [{"type": "TeamMember", "team": 1}],
  "children": [
    {"name": "Body", "tag": "HitBox", "position": [0, 1.0, 0],
     "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 1.2}, {"type": "DamageProbe"}]},
    {"name": "Head", "tag": "Head", "position": [0, 1.75, 0],
     "components": [{"type": "SphereCollider", "radius": 0.15}, {"type": "DamageProbe"}]}]})";

}  // namespace

TEST_F(FpsTest, ShotsAtTheHeadAndTheBodyReachTheHitHookWithTheirTags) {
  LoadRange(kDummy);
  ASSERT_TRUE(Holder().SetWeapon("8AssaultSniper"));  // 0.1° spread: every shot lands where aimed
  Seconds(1);
  std::vector<std::string> tags;
  Bullet* bullet = Holder().CurrentBullet();
  bullet->onHit = [&](BulletHit& h) {
    tags.push_back(h.tag);
    if (h.tag == "Head") h.bullet->Damage = 100;
  };
  ASSERT_EQ(Run("aim Dummy/Head\nfire\nwait 1.1\naim Dummy/Body\nfire\nwait 1.1\nfire"), Console::kOk) << out.str();
  EXPECT_EQ(tags, (std::vector<std::string>{"Head", "HitBox", "HitBox"}));
  auto* head = engine->Scenes().ActiveScene()->FindPath("Dummy/Head")->GetComponent<DamageProbe>();
  auto* body = engine->Scenes().ActiveScene()->FindPath("Dummy/Body")->GetComponent<DamageProbe>();
  EXPECT_EQ(head->received, (std::vector<float>{100}));
  EXPECT_EQ(body->received, (std::vector<float>{90, 90})) << "back to the sniper's 90 after the head shot";

  // A wall in between takes the shot.
  Entity* wall = engine->Objects().CreateEntity("Wall");
  wall->SetPosition({0, 1, 5});
  wall->AddComponent<BoxCollider>()->size = {4, 4, 0.5f};
  Seconds(1.1);
  ASSERT_EQ(Run("fire"), Console::kOk);
  ASSERT_EQ(tags.size(), 4u);
  EXPECT_EQ(tags.back(), "Untagged") << "the hook sees the wall";
  EXPECT_EQ(body->received.size(), 2u);
}

TEST_F(FpsTest, TrackingStartsAndStopsAsATargetCrossesTheView) {
  LoadRange(kDummy);
  auto* tracker = player->GetComponent<CrosshairTracker>();
  ASSERT_NE(tracker, nullptr);
  Entity* dummy = engine->Scenes().ActiveScene()->FindPath("Dummy");
  dummy->SetPosition({-6, 0, 10});
  Controller().SetLook(0, 0);
  Frames(2);
  ASSERT_FALSE(tracker->isTracking);
  std::vector<std::string> events;
  tracker->OnTrackStart.Subscribe(tracker, [&](Entity* e) { events.push_back("start " + e->Name()); });
  tracker->OnTrackStop.Subscribe(tracker, [&] { events.push_back("stop"); });
  tracker->SetAutoFire(true);
  // From 6 m left to 6 m right of the view at 10 m, 2.4 m a second.
  std::vector<bool> firing;
  for (int f = 0; f <= 300; ++f) {
    dummy->SetPosition({-6.0f + 12.0f * f / 300.0f, 0, 10});
    Frames(1);
    firing.push_back(player->GetComponent<FpsInput>()->TriggerHeld());
  }
  EXPECT_EQ(events, (std::vector<std::string>{"start Dummy", "stop"}));
  EXPECT_FALSE(firing.front());
  EXPECT_TRUE(firing[150]) << "auto fire holds the trigger while the target is tracked";
  EXPECT_FALSE(firing.back());

  // The knife's reach is 1.25 m: the same target 10 m ahead is not tracked.
  events.clear();
  Holder().SetWeapon("1Knife");
  dummy->SetPosition({0, 0, 10});
  Frames(2);
  EXPECT_TRUE(events.empty());
  dummy->SetPosition({0, 0, 1.0f});
  Frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"start Dummy"}));
}

// A head over the top of a wall: the crosshair's centre is on the head while the tracking
// sphere around it already touches the wall, and the head is what a shot would hit.
TEST_F(FpsTest, AHeadPeekingOverCoverIsTracked) {
  LoadRange(kDummy);
  auto* tracker = player->GetComponent<CrosshairTracker>();
  Entity* wall = engine->Objects().CreateEntity("Wall");
  wall->SetPosition({0, 0.8f, 8});  // top at 1.6 m, the head's centre at 1.75 m
  wall->AddComponent<BoxCollider>()->size = {4, 1.6f, 0.4f};
  Frames(1);
  ASSERT_EQ(Run("aim Dummy/Head"), Console::kOk) << out.str();
  Frames(2);
  EXPECT_TRUE(tracker->isTracking);
  EXPECT_EQ(tracker->tracked.get(), engine->Scenes().ActiveScene()->FindPath("Dummy"));
  // Aimed at the wall itself: nothing is tracked.
  Controller().SetLook(Controller().yaw, Controller().pitch - 3);
  Frames(2);
  EXPECT_FALSE(tracker->isTracking);
}

TEST_F(FpsTest, ExplosionsHurtWhatHasHealthWithinTheRadiusOnceAndPushBodies) {
  LoadRange(R"({"name": "Near", "position": [3, 0, 10], "components": [{"type": "SoldierHealth", "health": 100}],
     "children": [{"name": "Body", "position": [0, 1, 0], "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 1.2}]},
                  {"name": "Head", "position": [0, 1.75, 0], "components": [{"type": "SphereCollider", "radius": 0.15}]}]},
    {"name": "Far", "position": [12, 0, 10], "components": [{"type": "SoldierHealth", "health": 100}],
     "children": [{"name": "Body", "position": [0, 1, 0], "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 1.2}]}]},
    {"name": "Crate", "position": [-2, 0.5, 10], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "Rigidbody", "mass": 5}]},
    {"name": "Blast", "position": [0, 0.5, 10], "components": [{"type": "Explosion", "radius": 6, "damage": 70, "force": 50}]})");
  Seconds(0.5);  // everything settles on the floor
  int sounds = 0;
  engine->Get<FpsHooks>().exploded.Subscribe(nullptr, [&](Explosion&) { ++sounds; });
  auto* blast = engine->Scenes().ActiveScene()->FindPath("Blast")->GetComponent<Explosion>();
  EXPECT_EQ(blast->Explode(), 1) << "Near once, though two of its colliders are inside";
  EXPECT_EQ(sounds, 1);
  EXPECT_FLOAT_EQ(engine->Scenes().ActiveScene()->FindPath("Near")->GetComponent<SoldierHealth>()->health, 30);
  EXPECT_FLOAT_EQ(engine->Scenes().ActiveScene()->FindPath("Far")->GetComponent<SoldierHealth>()->health, 100);
  EXPECT_FLOAT_EQ(Health().CurrentHealth, 100) << "the player is 10 m away";
  Entity* crate = engine->Scenes().ActiveScene()->FindPath("Crate");
  Vec3 before = crate->Position();
  Seconds(0.3);
  EXPECT_LT(crate->Position().x, before.x - 0.2f) << "pushed away from the blast";

  // The player inside the radius is hurt and shaken.
  blast->GetEntity()->SetPosition({0, 0.5f, 2});
  Frames(1);
  blast->Explode();
  EXPECT_LT(Health().CurrentHealth, 100);
}

}  // namespace outpost::test
