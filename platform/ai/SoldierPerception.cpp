#include "platform/ai/SoldierPerception.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ai/SightService.h"
#include "platform/ai/TeamMember.h"
#include "platform/core/Engine.h"
#include "platform/core/Scratch.h"
#include "platform/core/World.h"

namespace outpost {

namespace {
// Line-of-sight rays per look: the nearest few candidates only.
constexpr int kRaysPerScan = 3;

struct Candidate {
  float distance;
  TeamMember* member;
};
// A look's working lists, kept by the engine and shared by every soldier, so that looking
// allocates nothing once they have grown to the size of the fight.
struct LookLists {
  std::vector<TeamMember*> members;
  std::vector<Candidate> candidates;
  std::vector<SightService::Body> bodies;
};
}  // namespace

TeamMember* SoldierPerception::Self() const { return GetComponentInParent<TeamMember>(); }

Vec3 SoldierPerception::EyePosition() const { return GetEntity()->Position() + Vec3{0, eyeHeight, 0}; }

void SoldierPerception::OnStart() {
  // Spread the looks of many soldiers over the interval.
  nextScan_ = GetEngine().GetTime().time + GetEngine().GetRandom().Range(0.0f, scanInterval);
}

void SoldierPerception::OnUpdate() {
  double now = GetEngine().GetTime().time;
  if (now < nextScan_) return;
  nextScan_ = now + std::max(scanInterval, 0.02f);
  Scan();
}

TeamMember* SoldierPerception::Target() const {
  TeamMember* t = target_.get();
  return t && t->CanBeTargeted() ? t : nullptr;
}

void SoldierPerception::Scan() {
  TeamMember* self = Self();
  if (!self) return;
  Engine& engine = GetEngine();
  double now = engine.GetTime().time;
  bool allAround = now < alarmUntil_;
  Vec3 eye = EyePosition();

  LookLists& lists = engine.Get<LookLists>();
  Scratch<TeamMember*> members(lists.members);
  Scratch<Candidate> candidateList(lists.candidates);
  std::vector<Candidate>& candidates = *candidateList;
  Scratch<SightService::Body> bodies(lists.bodies);
  engine.Objects().FindComponents(*members);
  for (TeamMember* m : *members) {
    if (m == self || !m->IsHostileTo(*self) || !m->CanBeTargeted()) continue;
    float d = Distance(eye, m->AimPoint());
    if (d <= sightRange) candidates.push_back({d, m});
  }
  // Nearest first; the object id breaks ties so the order never depends on memory. A look
  // takes only the first few, so they come off a heap rather than out of a sorted list (a
  // sort of everyone, by everyone, made the looks of a large fight grow with its square).
  const auto farther = [](const Candidate& a, const Candidate& b) {
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.member->GetEntity()->Id() > b.member->GetEntity()->Id();
  };
  std::make_heap(candidates.begin(), candidates.end(), farther);
  int rays = 0;
  for (auto end = candidates.end(); end != candidates.begin() && rays < kRaysPerScan; --end) {
    std::pop_heap(candidates.begin(), end, farther);
    const Candidate& c = *(end - 1);
    // The cone test is free; only candidates inside it cost a ray.
    if (!allAround) {
      Vec3 flat = c.member->AimPoint() - eye;
      flat.y = 0;
      Vec3 fwd = GetEntity()->Forward();
      fwd.y = 0;
      if (Length(flat) > 1e-3f && Dot(Normalized(flat), Normalized(fwd)) < std::cos(0.5f * sightAngle * kDegToRad))
        continue;
    }
    if (rays++ == 0) SightService::Bodies(*members, *bodies);
    // Walls hide, and so do the bodies in between.
    bool deferred = false;
    const Vec3 aim = c.member->AimPoint();
    const bool seen = engine.Get<SightService>().Clear(engine, *self->GetEntity(), *c.member->GetEntity(), 0, eye,
                                                       aim, &deferred) &&
                      !SightService::BodyInTheWay(*bodies, eye, aim, SightService::kAnyTeam, self->GetEntity(),
                                                  c.member->GetEntity());
    if (deferred) nextScan_ = now;  // this frame's casts were used up: look again next frame
    if (seen) {
      target_.Reset(c.member);
      visible_ = true;
      lastSeen_ = c.member->GetEntity()->Position();
      lastSeenTime_ = now;
      return;
    }
  }
  visible_ = false;
  if (Target() && now - lastSeenTime_ > memorySeconds) Forget();
  if (!Target()) target_.Reset();
}

void SoldierPerception::Hear(Vec3 position, float radius, Entity* source) {
  if (Distance(GetEntity()->Position(), position) > radius * hearing) return;
  TeamMember* self = Self();
  const TeamMember* maker = source ? source->GetComponent<TeamMember>() : nullptr;
  if (self && maker && !maker->IsHostileTo(*self)) return;
  heard_ = position;
  heardTime_ = GetEngine().GetTime().time;
  if (!TargetVisible()) {
    Alarm(2.0f);
    nextScan_ = heardTime_;  // look around at once
  }
}

void SoldierPerception::Inform(TeamMember* enemy, Vec3 position) {
  if (!enemy || !enemy->CanBeTargeted() || TargetVisible()) return;
  TeamMember* self = Self();
  if (self && !enemy->IsHostileTo(*self)) return;
  target_.Reset(enemy);
  visible_ = false;
  lastSeen_ = position;
  lastSeenTime_ = GetEngine().GetTime().time;
}

void SoldierPerception::Alarm(float seconds) {
  alarmUntil_ = std::max(alarmUntil_, GetEngine().GetTime().time + seconds);
}

void SoldierPerception::Forget() {
  target_.Reset();
  visible_ = false;
}

void SoldierPerception::Reflect(ClassBuilder<SoldierPerception>& c) {
  c.Field("sightRange", &SoldierPerception::sightRange);
  c.Field("sightAngle", &SoldierPerception::sightAngle);
  c.Field("eyeHeight", &SoldierPerception::eyeHeight);
  c.Field("scanInterval", &SoldierPerception::scanInterval);
  c.Field("memorySeconds", &SoldierPerception::memorySeconds);
  c.Field("hearing", &SoldierPerception::hearing);
  c.Op("Scan", &SoldierPerception::Scan);
  c.Op("Forget", &SoldierPerception::Forget);
}

}  // namespace outpost
