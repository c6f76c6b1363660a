#include "platform/ai/SoldierBrain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/ai/AiQueries.h"
#include "platform/ai/CoverPoint.h"
#include "platform/ai/SoldierGun.h"
#include "platform/ai/SoldierPerception.h"
#include "platform/ai/SquadCaptain.h"
#include "platform/ai/SquadMember.h"
#include "platform/ai/TeamMember.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scratch.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"

namespace outpost {

namespace {
// Arrival tolerance for destinations, metres.
constexpr float kArrive = 0.6f;
// The gun fires only when the soldier faces the enemy within this angle, degrees.
constexpr float kFireCone = 20.0f;

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

// Look-up lists kept by the engine and shared by every brain, so that choosing a cover or a
// quarry allocates nothing once they have grown.
struct BrainLists {
  std::vector<CoverPoint*> covers;
  std::vector<TeamMember*> members;
};
}  // namespace

float SoldierBrain::Rand(float lo, float hi) { return GetEngine().GetRandom().Range(lo, hi); }

CoverPoint* SoldierBrain::Cover() const { return cover_.get(); }

// Looked up again when missing: the brain may be stopped before its first frame.
SoldierPerception* SoldierBrain::Perception() const {
  if (!perception_ && GetEntity()) perception_.Reset(GetComponentInChildren<SoldierPerception>(true));
  return perception_.get();
}
SoldierGun* SoldierBrain::Gun() const {
  if (!gun_ && GetEntity()) gun_.Reset(GetComponentInChildren<SoldierGun>(true));
  return gun_.get();
}

// The agent on this object, running and on a mesh (ai::HasAgent without the look-up).
bool SoldierBrain::AgentReady() {
  NavMeshAgent* agent = agent_.get();
  if (!agent) {
    agent = GetComponent<NavMeshAgent>();
    agent_.Reset(agent);
  }
  return agent && agent->IsRunning() && agent->IsOnNavMesh();
}

SquadMember* SoldierBrain::Member() {
  if (SquadMember* member = member_.get()) return member;
  // Most soldiers belong to no squad: while the object's components are the ones searched last
  // time (an added one comes last), there is still none.
  const auto& components = GetEntity()->Components();
  const Component* last = components.empty() ? nullptr : components.back().get();
  if (components.size() == noMemberCount_ && last == noMemberLast_) return nullptr;
  SquadMember* member = GetComponent<SquadMember>();
  member_.Reset(member);
  noMemberCount_ = member ? ~size_t{0} : components.size();
  noMemberLast_ = member ? nullptr : last;
  return member;
}

void SoldierBrain::OnStart() {
  perception_.Reset(GetComponentInChildren<SoldierPerception>(true));
  gun_.Reset(GetComponentInChildren<SoldierGun>(true));
  home_ = GetEntity()->Position();
  lastPosition_ = home_;
  hasAgent_ = ai::HasAgent(*GetEntity());
  if (minDistance > maxDistance) {
    LogLine("SoldierBrain: " + GetEntity()->Path() + " minDistance " + std::to_string(minDistance) +
            " above maxDistance " + std::to_string(maxDistance) + "; using maxDistance for both");
    minDistance = maxDistance;
  }
  // Soldiers spawned together do not all decide on the same frame.
  nextChoice_ = GetEngine().GetTime().time + Rand(0.0f, 0.5f);
}

void SoldierBrain::OnDisable() {
  if (Gun()) Gun()->HoldTrigger(false, false);
  Halt();
}

void SoldierBrain::OnDestroy() { ReleaseCover(); }

void SoldierBrain::StopBrain() {
  if (state == BrainState::Stopped) return;
  state = BrainState::Stopped;
  if (Gun()) {
    Gun()->HoldTrigger(false, false);
    Gun()->SetTarget(nullptr);
  }
  ReleaseCover();
  // A dead soldier looks no more.
  if (Perception()) {
    Perception()->Forget();
    Perception()->SetEnabled(false);
  }
  if (GetEntity()) {
    ai::StopMoving(*GetEntity());
    ai::DisableMovement(*GetEntity());
  }
  moving_ = false;
  speed_ = 0;
  SetEnabled(false);
}

void SoldierBrain::OnHit(Entity* source) {
  if (state == BrainState::Stopped || !Perception()) return;
  TeamMember* attacker = source ? source->GetComponent<TeamMember>() : nullptr;
  if (attacker)
    Perception()->Inform(attacker, source->Position());
  else
    Perception()->Alarm(3.0f);
  Perception()->Scan();
}

void SoldierBrain::OnUpdate() {
  if (state == BrainState::Stopped) return;
  float dt = GetEngine().GetTime().deltaTime;
  Entity& self = *GetEntity();
  // An agent may reach its mesh after the first orders: hand it the walk under way.
  bool agentNow = AgentReady();
  if (agentNow && !hasAgent_ && moving_) ai::MoveTo(self, destination_, moveSpeed_);
  hasAgent_ = agentNow;
  if (!hasAgent_) StepStraight(dt);
  Vec3 pos = self.Position();
  speed_ = dt > 0 ? Length(Flat(pos - lastPosition_)) / dt : 0;
  lastPosition_ = pos;

  TeamMember* enemy = Perception() ? Perception()->Target() : nullptr;
  if (enemy) {
    Fight(*enemy, Perception()->TargetVisible(), dt);
    return;
  }
  if (Gun()) Gun()->HoldTrigger(false, false);
  ReleaseCover();
  if (state == BrainState::Fighting) {
    // The enemy is gone (dead or forgotten): look around before going back to routine.
    state = BrainState::Idle;
    nextChoice_ = 0;
  }
  if (FollowCaptain()) return;
  double now = GetEngine().GetTime().time;
  if (Perception() && Perception()->HeardTime() >= 0 && now - Perception()->HeardTime() < investigateSeconds) {
    if (state != BrainState::Investigating || Distance(destination_, Perception()->HeardPosition()) > 2) {
      state = BrainState::Investigating;
      Go(Perception()->HeardPosition(), runSpeed);
    }
    if (moving_) Face(destination_, dt);
    if (Arrived(kArrive * 2)) Halt();
    return;
  }
  if (state != BrainState::Idle) {
    state = BrainState::Idle;
    nextChoice_ = 0;
  }
  Idle();
  if (moving_) Face(destination_, dt);
}

void SoldierBrain::Fight(TeamMember& enemy, bool visible, float dt) {
  if (state != BrainState::Fighting) {
    state = BrainState::Fighting;
    nextChoice_ = 0;
  }
  Vec3 enemyPos = visible ? enemy.GetEntity()->Position() : Perception()->LastSeenPosition();
  if (style == SoldierStyle::Berserker)
    FightBerserker(enemy, enemyPos);
  else
    FightTactical(enemy, visible, enemyPos);
  // Turn to the enemy while fighting; towards where it goes when the enemy is out of sight.
  Face(visible || !moving_ ? enemy.AimPoint() : destination_, dt);

  if (!Gun()) return;
  Gun()->SetTarget(&enemy);
  bool facing = false;
  Vec3 to = Flat(enemy.AimPoint() - GetEntity()->Position());
  if (Length(to) > 1e-3f)
    facing = Dot(Normalized(to), Normalized(Flat(GetEntity()->Forward()))) >= std::cos(kFireCone * kDegToRad);
  bool inRange = Distance(GetEntity()->Position(), enemy.GetEntity()->Position()) <= Gun()->range;
  Gun()->HoldTrigger(visible && facing && inRange, style == SoldierStyle::Tactical);
}

void SoldierBrain::FightBerserker(TeamMember& /*enemy*/, Vec3 enemyPos) {
  Vec3 pos = GetEntity()->Position();
  if (Length(Flat(enemyPos - pos)) <= chargeDistance) {
    Halt();
    return;
  }
  // Re-aim the charge when the enemy moved away from where we run.
  if (!moving_ || Distance(destination_, enemyPos) > 1.0f) Go(enemyPos, runSpeed);
}

void SoldierBrain::FightTactical(TeamMember& /*enemy*/, bool visible, Vec3 enemyPos) {
  double now = GetEngine().GetTime().time;
  Vec3 pos = GetEntity()->Position();
  float d = Length(Flat(enemyPos - pos));
  bool tooClose = d < minDistance;
  bool tooFar = d > maxDistance || !visible;
  // A held cover point stays good while the enemy is within the band from it.
  if (CoverPoint* c = cover_.get()) {
    float cd = Length(Flat(enemyPos - c->GetEntity()->Position()));
    if (cd < minDistance || cd > maxDistance) ReleaseCover();
  }
  if (now < nextChoice_ && !tooClose) return;
  nextChoice_ = now + repositionInterval * Rand(0.75f, 1.25f);

  if (CoverPoint* c = cover_ ? cover_.get() : FindCover(enemyPos)) {
    Go(c->GetEntity()->Position(), runSpeed);
    return;
  }
  Vec3 away = Flat(pos - enemyPos);
  Vec3 dir = Length(away) > 1e-3f ? Normalized(away) : Flat(-GetEntity()->Forward());
  float band = 0.5f * (minDistance + maxDistance);
  if (tooClose || tooFar) {
    // Back off, or close in, to the middle of the band along the line to the enemy.
    Vec3 goal = enemyPos + dir * band;
    ai::NearestWalkable(GetEngine(), goal, 3.0f);
    Go(goal, tooClose ? runSpeed : walkSpeed * 1.5f);
    return;
  }
  // In the band: sidestep a little so it is not a still target.
  Vec3 side = Cross(Vec3::Up(), dir);
  Vec3 goal = pos + side * Rand(-3.0f, 3.0f);
  ai::NearestWalkable(GetEngine(), goal, 2.0f);
  Go(goal, walkSpeed);
}

CoverPoint* SoldierBrain::FindCover(Vec3 enemyPos) {
  Vec3 pos = GetEntity()->Position();
  CoverPoint* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  Scratch<CoverPoint*> covers(GetEngine().Get<BrainLists>().covers);
  GetEngine().Objects().FindComponents(*covers);
  for (CoverPoint* c : *covers) {
    if (!c->IsRunning() || !c->IsFree()) continue;
    Vec3 cp = c->GetEntity()->Position();
    float own = Distance(pos, cp);
    if (own > coverSearchRadius) continue;
    float fromEnemy = Length(Flat(enemyPos - cp));
    if (fromEnemy < minDistance || fromEnemy > maxDistance) continue;
    if (own < bestDistance) {
      bestDistance = own;
      best = c;
    }
  }
  if (best && best->Claim(GetEntity())) {
    cover_.Reset(best);
    return best;
  }
  return nullptr;
}

void SoldierBrain::ReleaseCover() {
  if (CoverPoint* c = cover_.get()) c->Release(GetEntity());
  cover_.Reset();
}

bool SoldierBrain::FollowCaptain() {
  SquadMember* member = Member();
  SquadCaptain* captain = member ? member->Leader() : nullptr;
  if (!captain) return false;
  Vec3 place;
  if (!captain->FormationPlace(*member, place)) return false;
  state = BrainState::Following;
  float gap = Length(Flat(place - GetEntity()->Position()));
  if (gap > kArrive * 2) {
    // Catch up when left behind, else keep the captain's walking pace.
    float speed = gap > 6 ? runSpeed : walkSpeed * 1.2f;
    if (!moving_ || Distance(destination_, place) > 0.5f || moveSpeed_ != speed) Go(place, speed);
    Face(place, GetEngine().GetTime().deltaTime);
  } else if (moving_) {
    Halt();
  } else {
    Entity* lead = captain->GetEntity();
    Face(GetEntity()->Position() + lead->Forward(), GetEngine().GetTime().deltaTime);
  }
  return true;
}

void SoldierBrain::Idle() {
  double now = GetEngine().GetTime().time;
  if (moving_ && !Arrived(kArrive)) return;
  if (moving_) {
    Halt();
    nextChoice_ = now + Rand(0.0f, idlePause);
    return;
  }
  if (now < nextChoice_) return;
  switch (idleBehaviour) {
    case IdleBehaviour::Search: Search(); break;
    case IdleBehaviour::Wander: Wander(); break;
    case IdleBehaviour::Patrol: Patrol(); break;
  }
}

void SoldierBrain::Search() {
  // Hunt the nearest enemy of the level: head for its area, not its exact spot.
  TeamMember* self = GetComponentInParent<TeamMember>();
  Vec3 pos = GetEntity()->Position();
  TeamMember* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  Scratch<TeamMember*> members(GetEngine().Get<BrainLists>().members);
  GetEngine().Objects().FindComponents(*members);
  for (TeamMember* m : *members) {
    if (!self || m == self || !m->IsHostileTo(*self) || !m->CanBeTargeted()) continue;
    float d = Distance(pos, m->GetEntity()->Position());
    if (d < best) {
      best = d;
      nearest = m;
    }
  }
  if (!nearest) {
    Wander();
    return;
  }
  Vec3 goal = nearest->GetEntity()->Position() + Vec3{Rand(-searchRadius, searchRadius), 0, Rand(-searchRadius, searchRadius)};
  ai::NearestWalkable(GetEngine(), goal, searchRadius);
  Go(goal, walkSpeed * 1.5f);
}

void SoldierBrain::Wander() {
  Vec3 goal = home_ + Vec3{Rand(-wanderRadius, wanderRadius), 0, Rand(-wanderRadius, wanderRadius)};
  ai::NearestWalkable(GetEngine(), goal, wanderRadius);
  Go(goal, walkSpeed);
}

void SoldierBrain::Patrol() {
  size_t count = patrolPoints.size();
  for (size_t tries = 0; tries < count; ++tries) {
    Entity* point = patrolPoints[patrolIndex_ % count].get();
    patrolIndex_ = (patrolIndex_ + 1) % count;
    if (point) {
      Go(point->Position(), walkSpeed);
      return;
    }
  }
  // No patrol points (or all gone): stand guard where it is.
}

void SoldierBrain::Go(Vec3 destination, float speed) {
  destination_ = destination;
  moveSpeed_ = speed;
  moving_ = true;
  if (hasAgent_) ai::MoveTo(*GetEntity(), destination, speed);
}

void SoldierBrain::Halt() {
  if (!moving_) return;
  moving_ = false;
  if (hasAgent_ && GetEntity()) ai::StopMoving(*GetEntity());
}

bool SoldierBrain::Arrived(float tolerance) const {
  return !moving_ || Length(Flat(destination_ - GetEntity()->Position())) <= tolerance;
}

void SoldierBrain::Face(Vec3 point, float dt) {
  Entity& self = *GetEntity();
  Vec3 to = Flat(point - self.Position());
  if (Length(to) < 1e-3f) return;
  Vec3 fwd = Normalized(Flat(self.Forward()));
  float current = std::atan2(fwd.x, fwd.z) * kRadToDeg;
  float wanted = std::atan2(to.x, to.z) * kRadToDeg;
  float delta = std::remainder(wanted - current, 360.0f);
  float step = turnSpeed * dt;
  float yaw = current + std::clamp(delta, -step, step);
  self.SetRotation(Quat::Euler(0, yaw, 0));
}

void SoldierBrain::StepStraight(float dt) {
  if (!moving_) return;
  Entity& self = *GetEntity();
  Vec3 to = Flat(destination_ - self.Position());
  float d = Length(to);
  if (d <= 1e-3f) return;
  float step = std::min(d, moveSpeed_ * dt);
  self.SetPosition(self.Position() + to / d * step);
}

void SoldierBrain::Reflect(ClassBuilder<SoldierBrain>& c) {
  c.Field("style", &SoldierBrain::style);
  c.Field("idleBehaviour", &SoldierBrain::idleBehaviour);
  c.Field("patrolPoints", &SoldierBrain::patrolPoints);
  c.Field("walkSpeed", &SoldierBrain::walkSpeed);
  c.Field("runSpeed", &SoldierBrain::runSpeed);
  c.Field("turnSpeed", &SoldierBrain::turnSpeed);
  c.Field("minDistance", &SoldierBrain::minDistance);
  c.Field("maxDistance", &SoldierBrain::maxDistance);
  c.Field("coverSearchRadius", &SoldierBrain::coverSearchRadius);
  c.Field("repositionInterval", &SoldierBrain::repositionInterval);
  c.Field("chargeDistance", &SoldierBrain::chargeDistance);
  c.Field("wanderRadius", &SoldierBrain::wanderRadius);
  c.Field("searchRadius", &SoldierBrain::searchRadius);
  c.Field("idlePause", &SoldierBrain::idlePause);
  c.Field("investigateSeconds", &SoldierBrain::investigateSeconds);
  c.State("state", &SoldierBrain::state);
  c.Op("StopBrain", &SoldierBrain::StopBrain);
  c.Op("SetStyleId", &SoldierBrain::SetStyleId);
  c.Op("SetIdleId", &SoldierBrain::SetIdleId);
}

}  // namespace outpost
