// The autopilot fighting template soldiers in the physics sandbox with each kind of weapon,
// under the framework's own damage and under the game's campaign and melee hit rules, in tap
// fire and in the crosshair's automatic fire. Each run prints the frame the last soldier fell
// on; a seed replays the same fight.
#include <cstdio>
#include <functional>

#include "platform/ai/SoldierHealth.h"
#include "platform/ai/SoldierHitBox.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/fps/Autopilot.h"
#include "platform/fps/CrosshairTracker.h"
#include "platform/fps/FpsInputNames.h"
#include "tests/platform/fps/FpsFixture.h"

namespace outpost::test {

namespace {

const char* kTwoSoldiers = R"(
  {"name": "Soldier1", "prefab": "Soldier", "position": [-16, 0, -4]},
  {"name": "Soldier2", "prefab": "Soldier", "position": [16, 0, 4]})";

// How hits are scored: the framework's own damage (weapon damage × zone multiplier, soldiers
// with 100 hit points), or the game's rules with soldiers of 3 hit points: campaign bullets
// deal 2 to the body and 100 to the head, the knife in melee levels 0.5 to the body and
// nothing to the head.
enum class Rules { Framework, Campaign, Melee };

struct Scenario {
  const char* weapon;
  Rules rules;
  bool autoFire;
  std::vector<uint64_t> seeds;
  const char* soldiers = kFiveSoldiers;
};

struct Outcome {
  int frame = -1;  // the frame the last soldier fell on; -1 when some still stand
  float health = 0;
  int headHits = 0, bodyHits = 0;
  int framesFireHeld = 0;  // frames the fire button was held in the Input service
  std::string status;
};

const char* RulesName(Rules r) { return r == Rules::Framework ? "framework" : r == Rules::Campaign ? "campaign" : "melee"; }

}  // namespace

class AutopilotScenario : public FpsTest {
 protected:
  Outcome Play(const Scenario& s, uint64_t seed, float seconds = 60) {
    Outcome o;
    LoadSandbox(s.soldiers, seed);
    if (HasFatalFailure()) return o;
    bool drawn = Run(std::string("weapon ") + s.weapon) == Console::kOk;
    Frames(1);
    if (!drawn || Run("autopilot on") != Console::kOk) {
      ADD_FAILURE() << out.str();
      return o;
    }
    auto soldiers = engine->Objects().FindComponents<SoldierHealth>(true);
    if (s.rules != Rules::Framework)
      for (SoldierHealth* h : soldiers) h->health = 3;
    Rules rules = s.rules;
    for (Bullet* b : engine->Objects().FindComponents<Bullet>(true))
      b->onHit = [rules, &o](BulletHit& hit) {
        auto* box = hit.hit.object ? hit.hit.object->GetComponent<SoldierHitBox>() : nullptr;
        if (!box) return;
        bool head = hit.tag == "Head";
        ++(head ? o.headHits : o.bodyHits);
        if (rules == Rules::Framework) return;
        // The rule's damage replaces the zone's multiplier.
        float d = rules == Rules::Melee ? (head ? 0.0f : 0.5f) : (head ? 100.0f : 2.0f);
        hit.bullet->Damage = box->multiplier > 0 ? d / box->multiplier : d;
      };
    if (s.autoFire) player->GetComponent<CrosshairTracker>()->SetAutoFire(true);
    Input& input = engine->Get<Input>();
    int frames = static_cast<int>(seconds * 60);
    for (int frame = 0; frame < frames; ++frame) {
      Frames(1);
      o.framesFireHeld += input.GetButton(fps::kButtonFire) ? 1 : 0;
      int standing = 0;
      for (SoldierHealth* h : soldiers) standing += h->IsDead() ? 0 : 1;
      if (standing == 0) {
        o.frame = frame;
        break;
      }
      if (Health().IsDead()) break;
    }
    o.health = Health().CurrentHealth;
    o.status = player->GetComponent<Autopilot>()->status;
    return o;
  }

  // Plays every seed of the scenario; returns the outcomes and reports each line.
  std::vector<Outcome> PlayAll(const Scenario& s) {
    std::vector<Outcome> all;
    for (uint64_t seed : s.seeds) {
      if (!all.empty()) {
        TearDown();
        SetUp();
      }
      Outcome o = Play(s, seed);
      std::printf("autopilot %-16s %-9s %-9s seed %llu: cleared at frame %d, health %.0f, hits %d body %d head\n",
                  s.weapon, RulesName(s.rules), s.autoFire ? "auto fire" : "tap fire",
                  static_cast<unsigned long long>(seed), o.frame, o.health, o.bodyHits, o.headHits);
      EXPECT_GT(o.frame, 0) << s.weapon << " (" << RulesName(s.rules) << ", seed " << seed
                            << "): soldiers still stand; player health " << o.health << ", " << o.status;
      all.push_back(o);
    }
    return all;
  }
};

// Guns of every kind clear five soldiers: the sniper rifle, the FAMAS and the assault rifle
// against soldiers of 100 hit points, every gun under the campaign's rules. Only the accurate
// sniper rifle goes for heads; the wide automatic weapons aim at the body.
TEST_F(AutopilotScenario, ClearsFiveSoldiersWithEveryKindOfGun) {
  const Scenario table[] = {
      {"8AssaultSniper", Rules::Framework, false, {1, 2}},
      {"4Famas_F1", Rules::Framework, false, {1, 2}},
      {"4AssaultRifle", Rules::Framework, false, {2, 4}},
      {"4AssaultRifle", Rules::Campaign, false, {1, 2}},
      {"9Kriss_Vector", Rules::Campaign, false, {1, 2}},
      {"7GatlingGun", Rules::Campaign, false, {1, 2}},
      {"3Shotgun", Rules::Campaign, false, {1, 2}},
      {"2Pistol", Rules::Campaign, false, {1, 2}},
  };
  for (const Scenario& s : table) {
    std::vector<Outcome> all = PlayAll(s);
    for (const Outcome& o : all) {
      if (std::string(s.weapon) == "8AssaultSniper") {
        EXPECT_GE(o.headHits, 5) << "one head shot per soldier";
      } else if (s.rules == Rules::Campaign && std::string(s.weapon) != "2Pistol") {
        EXPECT_GT(o.bodyHits, o.headHits) << "a wide weapon aims at the body";
      }
    }
    TearDown();
    SetUp();
  }
}

TEST_F(AutopilotScenario, TheSameSeedReplaysTheSameFight) {
  Scenario s{"4AssaultRifle", Rules::Campaign, false, {5}};
  Outcome first = Play(s, 5);
  TearDown();
  SetUp();
  Outcome again = Play(s, 5);
  ASSERT_GT(first.frame, 0) << first.status;
  EXPECT_EQ(first.frame, again.frame);
  EXPECT_EQ(first.health, again.health);
  EXPECT_EQ(first.bodyHits, again.bodyHits);
}

// In the crosshair's automatic fire the tracker pulls the trigger; the autopilot only aims and
// never holds the fire button. The pistol fires once per pull, so the tracker pulls anew.
TEST_F(AutopilotScenario, InAutomaticFireItOnlyAims) {
  for (const Scenario& s : {Scenario{"4AssaultRifle", Rules::Campaign, true, {1, 2}},
                            Scenario{"2Pistol", Rules::Campaign, true, {1, 3}}}) {
    for (const Outcome& o : PlayAll(s)) EXPECT_EQ(o.framesFireHeld, 0) << s.weapon;
    TearDown();
    SetUp();
  }
}

// The knife against two soldiers of 3 hit points at 0.5 a strike: it closes in and strikes the
// body (a head strike would deal nothing).
TEST_F(AutopilotScenario, WithTheKnifeItClosesInAndStrikesTheBody) {
  Scenario s{"1Knife", Rules::Melee, false, {4, 6}, kTwoSoldiers};
  for (const Outcome& o : PlayAll(s)) {
    EXPECT_GE(o.bodyHits, 12) << "six strikes a soldier";
    EXPECT_EQ(o.headHits, 0);
  }
}

// Auto fire holds the trigger while a target is tracked, also after the game's stop-firing
// request, and a weapon that fires once per pull keeps firing at its own interval.
TEST_F(FpsTest, AutoFireKeepsFiringWhileATargetIsTracked) {
  LoadRange(R"({"name": "Dummy", "position": [0, 0, 10], "components": [{"type": "TeamMember", "team": 1}],
    "children": [{"name": "Body", "position": [0, 1.3, 0], "components": [{"type": "CapsuleCollider", "radius": 0.4, "height": 1.6}]}]})");
  auto* tracker = player->GetComponent<CrosshairTracker>();
  auto* input = player->GetComponent<FpsInput>();
  Controller().SetLook(0, -2);
  Seconds(0.5);  // the pistol is drawn
  tracker->SetAutoFire(true);
  int before = Holder().ShotsFired();
  Seconds(1.0);
  ASSERT_TRUE(tracker->isTracking);
  EXPECT_GE(Holder().ShotsFired() - before, 3) << "the pistol (0.25 s) fires on in auto fire, not once";

  ASSERT_EQ(Run("weapon 4AssaultRifle"), Console::kOk);
  Seconds(0.6);
  input->StopFiring();  // the game's switch of fire mode
  Frames(2);
  EXPECT_TRUE(input->TriggerHeld()) << "still tracked: the trigger is pulled again";
  before = Holder().ShotsFired();
  Seconds(0.5);
  EXPECT_GE(Holder().ShotsFired() - before, 4);

  tracker->SetAutoFire(false);
  Frames(2);
  EXPECT_FALSE(input->TriggerHeld());
}

}  // namespace outpost::test
