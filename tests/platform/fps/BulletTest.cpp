// The bullet's damage steps: the per-hit hook, the damage modes and the return to the
// default damage after every hit.
#include "platform/ai/SoldierHealth.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/fps/FpsHooks.h"
#include "platform/fps/SurfaceIdentifier.h"
#include "tests/platform/fps/FpsFixture.h"

namespace outpost::test {

namespace {

// A soldier-like target: a body zone and a head zone, each recording the damage messages.
const char* kTarget = R"({"name": "Target", "position": [0, 0, 10], "children": [
  {"name": "Body", "tag": "HitBox", "components": [{"type": "DamageProbe"}]},
  {"name": "Head", "tag": "Head", "components": [{"type": "DamageProbe"}]}]})";

// Builds a hit by hand instead of casting a ray, so targets need no collider and tests go straight
// to the damage steps. The normal faces back toward the player at the origin; the distance is a
// fixed 10 wherever the entity stands.
FpsHit HitOn(Entity* e) {
  FpsHit h;
  h.object = e;
  h.point = e->Position();
  h.normal = {0, 0, -1};
  h.distance = 10;
  return h;
}

}  // namespace

TEST_F(FpsTest, HeadAndBodyHitsReachTheHitHookWithTagAndDamage) {
  LoadRange(kTarget);
  Bullet* bullet = Holder().CurrentBullet();
  ASSERT_NE(bullet, nullptr);
  EXPECT_FLOAT_EQ(bullet->DefaultDamage, 25) << "the pistol's configured damage";
  struct Seen {
    std::string tag;
    float damage;
  };
  std::vector<Seen> seen;
  // The game's rule: a head hit deals 100.
  bullet->onHit = [&](BulletHit& h) {
    // Recorded before the override below, so each entry shows the damage the hit started with, not
    // what the target received.
    seen.push_back({h.tag, h.bullet->Damage});
    if (h.tag == "Head") h.bullet->Damage = 100;
  };
  Entity* head = engine->Scenes().ActiveScene()->FindPath("Target/Head");
  Entity* body = engine->Scenes().ActiveScene()->FindPath("Target/Body");
  // The order matters: the body hit follows a head hit raised to 100, so it would record and
  // deliver 100 if the override leaked into the next shot.
  bullet->ApplyHit(HitOn(head), player);
  bullet->ApplyHit(HitOn(body), player);
  bullet->ApplyHit(HitOn(head), player);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].tag, "Head");
  EXPECT_EQ(seen[1].tag, "HitBox");
  EXPECT_FLOAT_EQ(seen[1].damage, 25) << "the damage returned to its default after the head hit";
  EXPECT_FLOAT_EQ(seen[2].damage, 25);
  // The probes see the damage after the hook has run: 100 for each of the two head hits, and the
  // untouched 25 for the body.
  EXPECT_EQ(head->GetComponent<DamageProbe>()->received, (std::vector<float>{100, 100}));
  EXPECT_EQ(body->GetComponent<DamageProbe>()->received, (std::vector<float>{25}));
  EXPECT_FLOAT_EQ(bullet->Damage, bullet->DefaultDamage);
}

TEST_F(FpsTest, DamageModesDecideWhoIsHurt) {
  LoadRange(R"({"name": "Soldier", "position": [0, 0, 10], "components": [{"type": "SoldierHealth", "health": 100},
    {"type": "DamageProbe"}]})");
  Bullet* bullet = Holder().CurrentBullet();
  Entity* soldier = engine->Scenes().ActiveScene()->FindPath("Soldier");
  auto* health = soldier->GetComponent<SoldierHealth>();
  auto* probe = soldier->GetComponent<DamageProbe>();
  // The message must carry the name of the probe's reflected op, or the probe would record
  // nothing.
  bullet->DamageMethodName = "Damage";
  int hooks = 0;
  bullet->onHit = [&](BulletHit&) { ++hooks; };
  struct Case {
    BulletDamageMode mode;
    int messages;     // messages the probe gets
    // With 25 damage a hit costs 25 by one route; Both takes the two routes in turn, 25 + 25 = 50.
    float healthLost; // through the message (SoldierHealth has a "Damage" op too) and the handler
    // The hook count follows the message count: DamageHandler alone hurts the soldier without
    // running onHit.
    int hooks;
  } cases[] = {
      {BulletDamageMode::None, 0, 0, 0},
      {BulletDamageMode::Message, 1, 25, 1},
      {BulletDamageMode::DamageHandler, 0, 25, 0},
      {BulletDamageMode::Both, 1, 50, 1},
  };
  for (const Case& c : cases) {
    // All cases share one bullet and one soldier, so health, probe and counter go back to their
    // starting values before each hit.
    health->health = 100;
    probe->received.clear();
    hooks = 0;
    bullet->damageMode = c.mode;
    bullet->ApplyHit(HitOn(soldier), player);
    EXPECT_EQ(static_cast<int>(probe->received.size()), c.messages) << static_cast<int>(c.mode);
    EXPECT_FLOAT_EQ(100 - health->health, c.healthLost) << static_cast<int>(c.mode);
    EXPECT_EQ(hooks, c.hooks) << static_cast<int>(c.mode);
  }
}

TEST_F(FpsTest, EveryBulletRunsTheFirstActiveHookWhenItsWeaponIsFirstDrawn) {
  std::vector<std::string> started;
  // Must be set before LoadRange: Start calls it after the modules are installed and before the
  // scene loads, which is the only moment early enough to catch the first pistol's start.
  beforeLoad = [&](Engine& e) {
    e.Get<FpsHooks>().bulletStarted.Subscribe(nullptr, [&](Bullet& b) {
      started.push_back(b.GetEntity()->Name());
      b.Damage = 2;  // the game's damage table
    });
  };
  LoadRange();
  // The load has already run one frame, enough to start the pistol in hand; the weapons not yet
  // drawn have not started their bullets.
  EXPECT_EQ(started, (std::vector<std::string>{"2Pistol"}));
  Holder().SetWeapon("3Shotgun");
  Frames(1);
  // Drawing the pistol a second time must not add another entry, since its bullet has already
  // started.
  Holder().SetWeapon("2Pistol");
  Frames(1);
  EXPECT_EQ(started, (std::vector<std::string>{"2Pistol", "3Shotgun"})) << "once per bullet";
  EXPECT_FLOAT_EQ(Holder().BulletOf("3Shotgun")->Damage, 2);
}

// A hit on an object marked with a surface (or on a part below it) shows that surface's
// impact effect at the hit point; without the mark it shows none.
TEST_F(FpsTest, ASurfaceMarkShowsItsImpactEffect) {
  // Only the parent Statue carries the mark and the test hits its child Arm, so the surface has to
  // be found by going up the hierarchy. Plain has no mark anywhere above it.
  LoadRange(R"({"name": "Statue", "position": [0, 0, 10],
                "components": [{"type": "SurfaceIdentifier", "surface": "Metal", "impactEffect": "@Spark",
                                "effectLifetime": 0.5}],
                "children": [{"name": "Arm"}]}, {"name": "Plain", "position": [3, 0, 10]})",
            R"({"name": "Spark"})");
  Bullet* bullet = Holder().CurrentBullet();
  Scene& scene = *engine->Scenes().ActiveScene();
  auto sparks = [&] {
    int n = 0;
    // The comparison adds 1 for each root named Spark, so only effects placed at the top of the
    // scene are counted.
    for (auto& root : scene.Roots()) n += root->Name() == "Spark";
    return n;
  };
  bullet->ApplyHit(HitOn(scene.FindPath("Statue/Arm")), player);
  EXPECT_EQ(sparks(), 1);
  bullet->ApplyHit(HitOn(scene.FindPath("Plain")), player);
  EXPECT_EQ(sparks(), 1);
  // 0.6 s is 36 frames, a little past the effect's lifetime of 0.5 s (30 frames).
  Seconds(0.6);
  EXPECT_EQ(sparks(), 0) << "gone after its lifetime";
  // Only the component is destroyed; Statue and Arm stay in the scene, so the same path can be hit
  // again. The frame that follows lets the removal take effect.
  engine->Objects().Destroy(scene.FindPath("Statue")->GetComponent<SurfaceIdentifier>());
  Frames(1);
  bullet->ApplyHit(HitOn(scene.FindPath("Statue/Arm")), player);
  EXPECT_EQ(sparks(), 0) << "the mark taken away";
}

}  // namespace outpost::test
