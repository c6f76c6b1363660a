/*
 * Puts the game's classes and a hit-counting player into the shared registry, then gives each test
 * its own engine to fill and step. Tests place objects with the Make functions, advance time with
 * Run and read component fields afterwards. A soldier is one entity with the thinking, shooting
 * and health components, plus two child entities that carry the hit boxes and colliders. The
 * children start kinematic, and the ragdoll refers to them so that death can hand them over to
 * physics.
 */
#pragma once
// Soldiers and a stand-in player built in code for the soldier framework tests, on a headless
// seeded engine.
#include <gtest/gtest.h>

#include <string>

#include "game/GameClasses.h"
#include "platform/PlatformModules.h"
#include "platform/ai/SoldierBrain.h"
#include "platform/ai/SoldierGun.h"
#include "platform/ai/SoldierHealth.h"
#include "platform/ai/SoldierHitBox.h"
#include "platform/ai/SoldierPerception.h"
#include "platform/ai/SoldierRagdoll.h"
#include "platform/ai/TeamMember.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace outpost::test {

// The player as soldiers see it: a team-0 member that takes the "Damage" message.
class StandInPlayer : public Component {
 public:
  float health = 100;
  int hitsTaken = 0;
  void Damage(float amount) {
    // Hits after death are neither counted nor subtracted, so the member is set down once, by the
    // hit that takes the health to zero or below.
    if (health <= 0) return;
    ++hitsTaken;
    health -= amount;
    if (health <= 0)
      if (auto* t = GetComponent<TeamMember>()) t->SetDown(true);
  }
  static void Reflect(ClassBuilder<StandInPlayer>& c) {
    c.Field("health", &StandInPlayer::health);
    // The name given here is what a "Damage" message is matched against; without it the method
    // could not be called by name.
    c.Op("Damage", &StandInPlayer::Damage);
  }
};

inline void RegisterSoldierTestClasses() {
  RegisterGameClasses();
  static bool registered = false;
  if (!registered) {
    registered = true;
    Registry::Get().Add<StandInPlayer>("StandInPlayer");
  }
  DebugLog().SetEchoToStderr(false);
}

class SoldierTest : public ::testing::Test {
 protected:
  SoldierTest() {
    RegisterSoldierTestClasses();
    // Runs after the classes are registered and before a test body creates its first entity.
    InstallPlatformModules(engine);
  }

  // A floor 200 m across with its top at y = 0.
  Entity* MakeFloor() {
    Entity* floor = engine.Objects().CreateEntity("Floor");
    // The box is 1 m thick, so its centre lies half a metre down to bring the top to 0.
    floor->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {200, 1, 200};
    return floor;
  }

  // A soldier at `pos` facing +Z: brain, perception, gun, health, a body and a head hit box.
  Entity* MakeSoldier(const std::string& name, Vec3 pos, int team, SoldierStyle style) {
    Entity* s = engine.Objects().CreateEntity(name);
    s->SetPosition(pos);
    auto* member = s->AddComponent<TeamMember>();
    member->team = team;
    // Low enough for short sums in the tests: one hit of 50 kills, and one of 10 leaves 20.
    s->AddComponent<SoldierHealth>()->health = 30;
    s->AddComponent<SoldierPerception>();
    s->AddComponent<SoldierGun>();
    auto* brain = s->AddComponent<SoldierBrain>();
    brain->style = style;
    Entity* body = engine.Objects().CreateEntity("Body", s);
    body->SetLocalPosition({0, 1.05f, 0});
    body->AddComponent<SoldierHitBox>()->hitTag = "HitBox";
    auto* bodyShape = body->AddComponent<CapsuleCollider>();
    bodyShape->radius = 0.3f;
    bodyShape->height = 1.1f;
    auto* bodyMass = body->AddComponent<Rigidbody>();
    // Kinematic parts follow the soldier instead of falling; the ragdoll releases them at death.
    bodyMass->isKinematic = true;
    bodyMass->mass = 40;
    Entity* head = engine.Objects().CreateEntity("Head", s);
    head->SetLocalPosition({0, 1.72f, 0});
    auto* headBox = head->AddComponent<SoldierHitBox>();
    headBox->hitTag = "Head";
    // Doubles damage to the head, so a hit of 10 there costs 20 health.
    headBox->multiplier = 2;
    head->AddComponent<SphereCollider>()->radius = 0.12f;
    auto* headMass = head->AddComponent<Rigidbody>();
    headMass->isKinematic = true;
    headMass->mass = 5;
    auto* ragdoll = s->AddComponent<SoldierRagdoll>();
    // Filled in last, because both parts must exist before they can be referred to.
    ragdoll->parts = {Ref<Entity>(body), Ref<Entity>(head)};
    return s;
  }

  Entity* MakePlayer(Vec3 pos) {
    Entity* p = engine.Objects().CreateEntity("Player");
    p->SetPosition(pos);
    p->AddComponent<TeamMember>()->team = 0;
    p->AddComponent<StandInPlayer>();
    auto* shape = p->AddComponent<CapsuleCollider>();
    shape->radius = 0.4f;
    shape->height = 1.8f;
    // Raised by half the height, so the capsule stands on `pos` instead of being centred on it.
    shape->center = {0, 0.9f, 0};
    return p;
  }

  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest whole frame, so a product just under a whole number does
    // not lose one: 0.5 s gives 30 frames and 1.1 s gives 66. Less than half a frame runs none.
    int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) engine.RunFrame(1.0 / 60);
  }

  static float FlatDistance(const Entity* a, const Entity* b) {
    Vec3 d = a->Position() - b->Position();
    // Leaves out height, so two objects one above the other are at distance 0.
    d.y = 0;
    return Length(d);
  }

  Engine engine;
};

}  // namespace outpost::test
