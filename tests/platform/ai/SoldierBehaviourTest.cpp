// Soldiers fighting and moving as a player meets them: squads, tactical distance and cover,
// berserker charges, idle behaviours.
#include "platform/ai/CoverPoint.h"
#include "platform/ai/SquadCaptain.h"
#include "platform/ai/SquadMember.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "tests/platform/ai/SoldierFixture.h"

namespace outpost::test {
namespace {

using SoldierBehaviour = SoldierTest;

TEST_F(SoldierBehaviour, SquadMembersFollowTheirPatrollingCaptainInFormation) {
  Entity* a = engine.Objects().CreateEntity("A");
  a->SetPosition({0, 0, 30});
  Entity* b = engine.Objects().CreateEntity("B");
  b->SetPosition({30, 0, 30});
  Entity* captain = MakeSoldier("Captain", {0, 0, 0}, 1, SoldierStyle::Tactical);
  auto* brain = captain->GetComponent<SoldierBrain>();
  brain->idleBehaviour = IdleBehaviour::Patrol;
  brain->patrolPoints = {Ref<Entity>(a), Ref<Entity>(b)};
  auto* lead = captain->AddComponent<SquadCaptain>();
  std::vector<Entity*> soldiers;
  for (int i = 0; i < 3; ++i) {
    soldiers.push_back(MakeSoldier("M" + std::to_string(i), {-4.0f + 3.0f * i, 0, -6}, 1, SoldierStyle::Tactical));
    soldiers.back()->GetComponent<SoldierBrain>()->idleBehaviour = IdleBehaviour::Wander;
  }
  // They join the squad after walking alone for a moment.
  Run(0.5f);
  std::vector<SquadMember*> members;
  for (Entity* m : soldiers) members.push_back(m->AddComponent<SquadMember>());
  lead->SetMembers(members);

  Run(12);
  // The captain has walked on, and every member keeps near its place behind it.
  EXPECT_GT(Length(captain->Position()), 15.0f);
  for (SquadMember* m : members) {
    Vec3 place;
    ASSERT_TRUE(lead->FormationPlace(*m, place));
    Vec3 gap = place - m->GetEntity()->Position();
    gap.y = 0;
    EXPECT_LT(Length(gap), 3.0f) << m->GetEntity()->Name();
    EXPECT_EQ(m->GetComponent<SoldierBrain>()->state, BrainState::Following);
  }

  // A captain that falls leaves its members to their own idle behaviour.
  captain->GetComponent<SoldierHealth>()->Damage(100);
  Run(1);
  for (SquadMember* m : members) EXPECT_EQ(m->GetComponent<SoldierBrain>()->state, BrainState::Idle);
}

TEST_F(SoldierBehaviour, SquadMatesShareATargetOnlyOneOfThemSees) {
  Entity* captain = MakeSoldier("Captain", {0, 0, 0}, 1, SoldierStyle::Tactical);
  auto* lead = captain->AddComponent<SquadCaptain>();
  Entity* m = MakeSoldier("M", {2, 0, -3}, 1, SoldierStyle::Tactical);
  // The member looks away from the player and cannot see it.
  m->SetRotation(Quat::Euler(0, 180, 0));
  m->GetComponent<SoldierPerception>()->sightAngle = 60;
  lead->SetMembers({m->AddComponent<SquadMember>()});
  Entity* player = MakePlayer({0, 0, 15});
  Run(1);
  EXPECT_EQ(m->GetComponent<SoldierPerception>()->Target(), player->GetComponent<TeamMember>());
  EXPECT_EQ(m->GetComponent<SoldierBrain>()->state, BrainState::Fighting);
}

TEST_F(SoldierBehaviour, TacticalSoldiersKeepTheirDistance) {
  struct Case {
    const char* what;
    float start;  // metres from the player
  };
  for (const Case& c : {Case{"too close", 3}, Case{"too far", 35}}) {
    SCOPED_TRACE(c.what);
    Entity* player = MakePlayer({0, 0, 0});
    Entity* s = MakeSoldier("S", {0, 0, c.start}, 1, SoldierStyle::Tactical);
    s->SetRotation(Quat::Euler(0, 180, 0));  // facing the player
    auto* brain = s->GetComponent<SoldierBrain>();
    s->GetComponent<SoldierPerception>()->sightRange = 50;
    s->GetComponent<SoldierGun>()->SetEnabled(false);  // the player must live through it
    Run(10);
    float d = FlatDistance(s, player);
    EXPECT_GE(d, brain->minDistance - 1.0f);
    EXPECT_LE(d, brain->maxDistance + 1.0f);
    EXPECT_EQ(brain->state, BrainState::Fighting);
    engine.Objects().DestroyImmediate(s);
    engine.Objects().DestroyImmediate(player);
  }
}

TEST_F(SoldierBehaviour, TacticalSoldiersTakeAFreeCoverPointInTheirBand) {
  Entity* player = MakePlayer({0, 0, 0});
  Entity* near = engine.Objects().CreateEntity("CoverNear");  // too close to the player to be used
  near->SetPosition({2, 0, 4});
  near->AddComponent<CoverPoint>();
  Entity* good = engine.Objects().CreateEntity("CoverGood");
  good->SetPosition({6, 0, 12});
  good->AddComponent<CoverPoint>();
  Entity* s = MakeSoldier("S", {0, 0, 15}, 1, SoldierStyle::Tactical);
  s->SetRotation(Quat::Euler(0, 180, 0));
  Entity* t = MakeSoldier("T", {1, 0, 16}, 1, SoldierStyle::Tactical);
  t->SetRotation(Quat::Euler(0, 180, 0));
  for (Entity* e : {s, t}) e->GetComponent<SoldierGun>()->SetEnabled(false);  // the player must live through it
  Run(6);
  // One soldier holds the good cover; the other does not share it.
  auto* cover = good->GetComponent<CoverPoint>();
  ASSERT_NE(cover->Holder(), nullptr);
  Entity* holder = cover->Holder();
  EXPECT_LT(FlatDistance(holder, good), 1.0f);
  Entity* other = holder == s ? t : s;
  EXPECT_NE(other->GetComponent<SoldierBrain>()->Cover(), cover);
  EXPECT_TRUE(near->GetComponent<CoverPoint>()->IsFree());
  (void)player;
}

TEST_F(SoldierBehaviour, BerserkersChargeToTheirEnemy) {
  Entity* player = MakePlayer({0, 0, 0});
  Entity* s = MakeSoldier("S", {0, 0, 25}, 1, SoldierStyle::Berserker);
  s->SetRotation(Quat::Euler(0, 180, 0));
  s->GetComponent<SoldierGun>()->SetEnabled(false);
  Run(10);
  EXPECT_LE(FlatDistance(s, player), s->GetComponent<SoldierBrain>()->chargeDistance + 0.5f);
  EXPECT_EQ(s->GetComponent<SoldierGun>()->shotsFired, 0);  // a disabled gun stays silent
}

TEST_F(SoldierBehaviour, SoldiersOfOneTeamDoNotFightEachOther) {
  Entity* a = MakeSoldier("A", {0, 0, 0}, 2, SoldierStyle::Berserker);
  Entity* b = MakeSoldier("B", {0, 0, 10}, 2, SoldierStyle::Berserker);
  b->SetRotation(Quat::Euler(0, 180, 0));
  Run(2);
  EXPECT_EQ(a->GetComponent<SoldierPerception>()->Target(), nullptr);
  EXPECT_NE(a->GetComponent<SoldierBrain>()->state, BrainState::Fighting);
  EXPECT_EQ(b->GetComponent<SoldierGun>()->shotsFired, 0);
}

TEST_F(SoldierBehaviour, IdleBehaviours) {
  // Search walks towards the enemy's area even out of sight; wander stays near home; patrol
  // visits its points in turn.
  Entity* player = MakePlayer({0, 0, 60});
  Entity* searcher = MakeSoldier("Searcher", {0, 0, 0}, 1, SoldierStyle::Tactical);
  Entity* wanderer = MakeSoldier("Wanderer", {-50, 0, 0}, 1, SoldierStyle::Tactical);
  wanderer->GetComponent<SoldierBrain>()->idleBehaviour = IdleBehaviour::Wander;
  Entity* patroller = MakeSoldier("Patroller", {50, 0, 0}, 1, SoldierStyle::Tactical);
  Entity* p1 = engine.Objects().CreateEntity("P1");
  p1->SetPosition({50, 0, 10});
  auto* patrol = patroller->GetComponent<SoldierBrain>();
  patrol->idleBehaviour = IdleBehaviour::Patrol;
  patrol->patrolPoints = {Ref<Entity>(p1), Ref<Entity>(nullptr)};
  for (Entity* s : {searcher, wanderer, patroller}) s->GetComponent<SoldierPerception>()->sightRange = 10;

  float closest = 1e9f;
  bool reachedP1 = false;
  float farthestWander = 0;
  for (int i = 0; i < 20 * 60; ++i) {
    engine.RunFrame(1.0 / 60);
    closest = std::min(closest, FlatDistance(searcher, player));
    reachedP1 = reachedP1 || FlatDistance(patroller, p1) < 1.0f;
    farthestWander = std::max(farthestWander, Length(wanderer->Position() - Vec3{-50, 0, 0}));
  }
  EXPECT_LT(closest, 20.0f);
  EXPECT_TRUE(reachedP1);
  EXPECT_GT(farthestWander, 1.0f);
  EXPECT_LE(farthestWander, wanderer->GetComponent<SoldierBrain>()->wanderRadius * 1.5f + 0.5f);
}

}  // namespace
}  // namespace outpost::test
