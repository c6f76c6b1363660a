// Hits on hit boxes reach the soldier's health; death runs the game's hook or the default
// death (ragdoll on, brain stopped); other shootable things die through DamageReceiver.
#include <cmath>
#include <limits>

#include "platform/ai/AiQueries.h"
#include "platform/ai/DamageReceiver.h"
#include "platform/ai/SoldierAnimation.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "tests/platform/ai/SoldierFixture.h"

namespace outpost::test {
namespace {

using SoldierDamage = SoldierTest;

// The expected values start from the 30 health the fixture gives. The body takes the hit unscaled,
// 30 - 10 = 20, while the head box has multiplier 2, so 10 leaves 30 - 20 = 10 and 4.5 leaves 30 -
// 9 = 21.
TEST_F(SoldierDamage, HeadAndBodyHitsReachTheHealthWithTheirTagAndMultiplier) {
  struct Case {
    const char* part;
    const char* tag;
    float sent;
    float expectedHealth;
  };
  const Case cases[] = {{"Body", "HitBox", 10, 20}, {"Head", "Head", 10, 10}, {"Head", "Head", 4.5f, 21}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    Entity* s = MakeSoldier("S", {0, 0, 0}, 1, SoldierStyle::Tactical);
    engine.RunFrame(1.0 / 60);
    Entity* part = s->FindChild(c.part);
    EXPECT_EQ(part->Tag(), c.tag);
    // The bullet's damage message lands on the hit object.
    EXPECT_TRUE(engine.Objects().SendMessage(part, "Damage", OpArg(c.sent)));
    EXPECT_FLOAT_EQ(s->GetComponent<SoldierHealth>()->health, c.expectedHealth);
    // The hit box shows the soldier's remaining health, not a count of its own, so both numbers
    // must agree after a hit.
    EXPECT_FLOAT_EQ(part->GetComponent<SoldierHitBox>()->health, c.expectedHealth);
    // Destroyed at once, so the next case builds its soldier at the same place without a second
    // "S" standing there.
    engine.Objects().DestroyImmediate(s);
  }
}

TEST_F(SoldierDamage, DamageThatIsNotAPositiveNumberIsIgnored) {
  Entity* s = MakeSoldier("S", {0, 0, 0}, 1, SoldierStyle::Tactical);
  auto* health = s->GetComponent<SoldierHealth>();
  // Subtracting -5 would heal to 35, NaN would make later comparisons with the health false, and
  // infinity would kill outright. The health must still read 30 after the three calls.
  for (float bad : {-5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    health->Damage(bad);
  EXPECT_FLOAT_EQ(health->health, 30);
  EXPECT_FALSE(health->IsDead());
}

TEST_F(SoldierDamage, DefaultDeathMakesARagdollAndStopsTheBrain) {
  MakeFloor();
  Entity* s = MakeSoldier("S", {0, 0, 0}, 1, SoldierStyle::Berserker);
  MakePlayer({0, 0, 10});
  // Thirty frames give the soldier, which faces +Z, time to notice the player 10 m ahead. The
  // fight must be under way, or the later check that firing stops would prove nothing.
  Run(0.5f);
  auto* brain = s->GetComponent<SoldierBrain>();
  ASSERT_EQ(brain->state, BrainState::Fighting);
  // Alive, the parts are kinematic: they follow the soldier.
  for (const char* part : {"Body", "Head"}) EXPECT_FALSE(ai::IsPartPhysicsDriven(*s->FindChild(part))) << part;

  // 50 against 30 health is lethal in one hit. No frame runs before the checks below, so the whole
  // default death has to happen inside this call.
  s->FindChild("Body")->GetComponent<SoldierHitBox>()->Damage(50);
  EXPECT_TRUE(s->GetComponent<SoldierHealth>()->IsDead());
  EXPECT_FALSE(s->GetComponent<SoldierHealth>()->Enabled());
  EXPECT_TRUE(brain->IsStopped());
  EXPECT_FALSE(s->GetComponent<SoldierGun>()->Enabled());
  EXPECT_FALSE(s->GetComponent<SoldierPerception>()->Enabled());
  // The team member is marked down as well as the soldier's own components being stopped.
  EXPECT_TRUE(s->GetComponent<TeamMember>()->down);
  EXPECT_TRUE(s->GetComponent<SoldierRagdoll>()->IsActive());
  for (const char* part : {"Body", "Head"}) EXPECT_TRUE(ai::IsPartPhysicsDriven(*s->FindChild(part))) << part;

  // A stopped soldier stays where it fell and fires no more; its parts drop under gravity
  // onto the floor.
  Vec3 at = s->Position();
  // The shot count is taken after death, because the soldier may already have fired during the
  // half second of fighting.
  int shots = s->GetComponent<SoldierGun>()->shotsFired;
  float bodyY = s->FindChild("Body")->Position().y, headY = s->FindChild("Head")->Position().y;
  Run(2);
  EXPECT_EQ(s->Position(), at);
  EXPECT_EQ(s->GetComponent<SoldierGun>()->shotsFired, shots);
  for (auto [part, before] : {std::pair{"Body", bodyY}, std::pair{"Head", headY}}) {
    float y = s->FindChild(part)->Position().y;
    // The body starts at about 1.05 m and the head at about 1.72 m, so two seconds of falling must
    // take off more than 0.3 m, yet leave both centres above the floor's top at 0.
    EXPECT_LT(y, before - 0.3f) << part;
    EXPECT_GT(y, 0.0f) << part;
  }
}

TEST_F(SoldierDamage, TheGamesDeathHookReplacesTheDefaultAndRunsOnEveryLethalHit) {
  Entity* s = MakeSoldier("S", {0, 0, 0}, 1, SoldierStyle::Tactical);
  auto* health = s->GetComponent<SoldierHealth>();
  int firstDeaths = 0, calls = 0;
  // The hook runs again when a dead soldier is hit. Enabled() is still true during the first
  // lethal call and false in later ones, which lets a game tell the first death from a repeat.
  health->onDeath = [&](SoldierHealth& h) {
    ++calls;
    if (h.Enabled()) ++firstDeaths;
    h.MakeRagdoll();
    h.StopBrain();
  };
  engine.RunFrame(1.0 / 60);
  health->Damage(10);
  EXPECT_EQ(calls, 0);
  // The first hit left 30 - 10 = 20, so 25 kills and calls the hook; the 5 that follows calls it a
  // second time but does not count as a first death.
  health->Damage(25);
  health->Damage(5);  // hit again after death
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(firstDeaths, 1);
  EXPECT_TRUE(s->GetComponent<SoldierBrain>()->IsStopped());
}

// Counts its deaths, then passes on to the base Die, which the delayed removal of the object
// depends on.
class Crate : public DamageReceiver {
 public:
  int deaths = 0;
  void Die() override {
    ++deaths;
    DamageReceiver::Die();
  }
};

TEST_F(SoldierDamage, DamageReceiverDiesOnceThroughItsReplaceableDie) {
  // The registry outlives a single test, so the flag keeps the class from being added again if the
  // test is repeated in one process.
  static bool registered = false;
  if (!registered) {
    registered = true;
    Registry::Get().Add<Crate, DamageReceiver>("TestCrate");
  }
  Entity* e = engine.Objects().CreateEntity("Crate");
  auto* crate = e->AddComponent<Crate>();
  crate->health = 30;
  crate->destroyDelay = 1;
  engine.RunFrame(1.0 / 60);
  // Three hits of 10 use up the 30 health, and the fourth lands on a dead crate, where it must not
  // call Die again.
  for (int i = 0; i < 4; ++i) engine.Objects().SendMessage(e, "Damage", OpArg(10.0f));
  EXPECT_TRUE(crate->IsDead());
  EXPECT_EQ(crate->deaths, 1);
  Ref<Entity> crateObject(e);
  EXPECT_TRUE(crateObject);
  // 1.1 s is 66 frames, just past the destroy delay of 1 s. The reference still held the object
  // before the wait and reads false once it is gone.
  Run(1.1f);
  EXPECT_FALSE(crateObject);
}

}  // namespace
}  // namespace outpost::test
