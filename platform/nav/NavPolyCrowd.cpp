/*
 * Moves a fixed pool of agents over a NavPolyMesh, or over open ground when there is no mesh. Plan
 * turns a target into a corridor of polygons and an end point; Update then steers towards the next
 * corner of that corridor, moves the agents, parts those that overlap, and last repairs corridors
 * and marks arrivals. Ids pair a slot with a generation, and calls with an outdated id do nothing
 * or return an empty result. Path corners are worked out in a scratch array shared by const and
 * non-const methods, so one crowd must not be used from two threads at once.
 */
#include "platform/nav/NavPolyCrowd.h"

#include <algorithm>
#include <cmath>

namespace outpost {

namespace {
// An agent this close to the end of its path has arrived even with a stopping distance of 0:
// agents slow down as they near the end and would only creep closer (as the native crowd).
constexpr float kArriveDistance = 0.05f;
// Neighbours within this many times the two radii push each other apart.
constexpr float kSeparationReach = 2.0f;
// A neighbour this far ahead of the heading (the cosine) is stepped round to the right.
constexpr float kAheadCosine = 0.3f;
constexpr int kOverlapPasses = 4;
// Corridor polygons searched for the agent's new one before the path is planned again.
constexpr size_t kCorridorLookAhead = 16;

float FlatLength(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }
}  // namespace

// A mesh that is not ready counts as none. The slots are allocated here and the array is not
// resized again, so Agent pointers and references hold through a call. The 0.05 floor keeps the
// range in Radius valid and its result above zero, which the slow-down in Update divides by.
NavPolyCrowd::NavPolyCrowd(const NavPolyMesh* mesh, int maxAgents, float maxAgentRadius)
    : mesh_(mesh && mesh->IsReady() ? mesh : nullptr), maxRadius_(std::max(maxAgentRadius, 0.05f)) {
  agents_.resize(static_cast<size_t>(std::max(1, maxAgents)));
}

// The generation must match too: a slot may have been given to another agent since the id was
// handed out.
NavPolyCrowd::Agent* NavPolyCrowd::Find(NavAgentId id) {
  if (!id || id.index < 0 || static_cast<size_t>(id.index) >= agents_.size()) return nullptr;
  Agent& a = agents_[static_cast<size_t>(id.index)];
  return a.live && a.generation == id.generation ? &a : nullptr;
}

float NavPolyCrowd::Radius(const Agent& a) const { return Clamp(a.params.radius, 0.05f, maxRadius_); }

// Without a mesh a finite point is taken as it is, with no polygon. NaN or infinite input is
// refused in both cases, before it can reach an agent's position.
bool NavPolyCrowd::Place(Vec3 p, Vec3& onMesh, uint32_t& poly) const {
  if (!IsFinite(p)) return false;
  if (!mesh_) {
    onMesh = p;
    poly = NavPolyMesh::kNone;
    return true;
  }
  return mesh_->Snap(p, onMesh, poly);
}

NavAgentId NavPolyCrowd::Add(Vec3 position, const NavAgentParams& params) {
  Vec3 onMesh;
  uint32_t poly = NavPolyMesh::kNone;
  if (!Place(position, onMesh, poly)) return {};
  for (size_t i = 0; i < agents_.size(); ++i) {
    Agent& a = agents_[i];
    if (a.live) continue;
    // The generation has to outlive the reset below; going back to 1 would let ids of earlier
    // agents in this slot match again.
    const uint32_t generation = a.generation;
    std::vector<uint32_t> corridor = std::move(a.corridor);  // its memory, kept for the next
    a = Agent{};
    a.corridor = std::move(corridor);
    a.corridor.clear();
    a.generation = generation;
    a.live = true;
    a.params = params;
    a.position = onMesh;
    a.poly = poly;
    ++count_;
    return {static_cast<int>(i), generation};
  }
  // All slots are taken: the caller gets a default id, as for a position that cannot be placed.
  return {};
}

void NavPolyCrowd::Remove(NavAgentId id) {
  Agent* a = Find(id);
  if (!a) return;
  a->live = false;
  // Raising the generation outdates the ids already given out. Slots start at 1 and a wrap skips
  // 0, so no slot ever carries 0.
  if (++a->generation == 0) a->generation = 1;
  --count_;
}

void NavPolyCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
  if (Agent* a = Find(id)) a->params = params;
}

const NavAgentParams* NavPolyCrowd::Params(NavAgentId id) const {
  const Agent* a = Find(id);
  return a ? &a->params : nullptr;
}

// Shared by SetDestination, Warp and FollowCorridor. End, flags and requested target change only
// on success, though the search writes straight into the agent's corridor.
bool NavPolyCrowd::Plan(Agent& a, Vec3 target) {
  Vec3 end;
  uint32_t endPoly = NavPolyMesh::kNone;
  if (!Place(target, end, endPoly)) return false;
  bool partial = false;
  if (mesh_) {
    if (!mesh_->FindPolygons(a.poly, a.position, endPoly, end, a.corridor, partial) || a.corridor.empty())
      return false;
    // The target lies beyond what can be reached, so the path ends at the point of the last
    // corridor polygon closest to it. `requested` below still keeps the original target, and a
    // later plan tries for that again.
    if (partial) end = mesh_->ClosestOnPolygon(a.corridor.back(), end);
  } else {
    a.corridor.clear();
  }
  a.hasDestination = true;
  a.arrived = false;
  a.partial = partial;
  a.requested = target;
  a.end = end;
  // No update count reaches this value, so it marks the remaining distance as not measured.
  a.remainingAt = ~0ull;
  return true;
}

bool NavPolyCrowd::SetDestination(NavAgentId id, Vec3 target) {
  Agent* a = Find(id);
  return a && Plan(*a, target);
}

void NavPolyCrowd::ResetPath(NavAgentId id) {
  Agent* a = Find(id);
  if (!a) return;
  a->hasDestination = false;
  a->arrived = false;
  a->partial = false;
  a->corridor.clear();
}

void NavPolyCrowd::SetStopped(NavAgentId id, bool stopped) {
  Agent* a = Find(id);
  if (!a) return;
  a->stopped = stopped;
  // Update skips stopped agents, so the velocity must be cleared here; on release the agent speeds
  // up again from rest.
  if (stopped) a->velocity = {};
}

bool NavPolyCrowd::IsStopped(NavAgentId id) const {
  const Agent* a = Find(id);
  return a && a->stopped;
}

bool NavPolyCrowd::Warp(NavAgentId id, Vec3 position) {
  Agent* a = Find(id);
  if (!a) return false;
  Vec3 onMesh;
  uint32_t poly = NavPolyMesh::kNone;
  if (!Place(position, onMesh, poly)) return false;
  a->position = onMesh;
  a->poly = poly;
  a->velocity = {};
  a->remainingAt = ~0ull;
  // The old corridor starts at the place just left, so an agent still walking plans anew from its
  // new polygon.
  if (a->hasDestination && !a->arrived && !Plan(*a, a->requested)) a->corridor.clear();
  return true;
}

Vec3 NavPolyCrowd::Move(Agent& a, Vec3 to) {
  if (!mesh_) return to;
  return mesh_->MoveAlong(a.poly, a.position, to);
}

// Update calls this after all moves. With corridor 4, 7, 9, 12 and the agent now in 9, the match
// is at k = 2 and the first two entries go, leaving 9, 12.
void NavPolyCrowd::FollowCorridor(Agent& a) {
  if (!mesh_ || a.corridor.empty() || a.corridor.front() == a.poly) return;
  const size_t look = std::min(a.corridor.size(), kCorridorLookAhead);
  for (size_t k = 1; k < look; ++k)
    if (a.corridor[k] == a.poly) {
      a.corridor.erase(a.corridor.begin(), a.corridor.begin() + static_cast<std::ptrdiff_t>(k));
      return;
    }
  // Pushed off its corridor: one step back onto it, or a new plan from where it is.
  if (mesh_->AreNeighbours(a.poly, a.corridor.front())) {
    a.corridor.insert(a.corridor.begin(), a.poly);
    return;
  }
  const bool partial = a.partial;
  const Vec3 end = a.end;
  if (!Plan(a, a.requested)) {
    a.partial = partial;
    a.end = end;
  }
}

// Measured at most once per update unless something resets remainingAt. The length is the sum over
// the path's corners; an arrived agent, or one without a corridor, gets the straight distance to
// the end.
float NavPolyCrowd::Remaining(const Agent& a) const {
  if (!a.hasDestination) return 0;
  if (a.remainingAt == updates_) return a.remaining;
  float total = Distance(a.position, a.end);
  if (!a.arrived && mesh_ && !a.corridor.empty()) {
    mesh_->Corners(a.position, a.end, a.corridor, corners_);
    total = 0;
    for (size_t i = 1; i < corners_.size(); ++i) total += Distance(corners_[i - 1], corners_[i]);
  }
  a.remaining = total;
  a.remainingAt = updates_;
  return total;
}

void NavPolyCrowd::Update(float dt) {
  // Written this way round so that NaN is refused along with zero and negative steps; the velocity
  // further down divides by dt.
  if (!(dt > 0)) return;
  ++updates_;
  // The velocity each agent wants: towards its next corner, slowing down over its last two
  // radii, pushed away from its neighbours; reached within its acceleration.
  for (size_t i = 0; i < agents_.size(); ++i) {
    Agent& a = agents_[i];
    // Wanted velocities are worked out for all agents before any of them moves, so each sees its
    // neighbours where they stood at the start of the step.
    a.wanted = {};
    if (!a.live || a.stopped) continue;
    Vec3 desired{};
    const bool walking = a.hasDestination && !a.arrived;
    if (walking) {
      if (mesh_)
        mesh_->Corners(a.position, a.end, a.corridor, corners_, 3);
      else
        corners_.assign({a.position, a.end});
      size_t next = 1;
      // Entry 0 is the agent's own place. A corner less than 1 cm away gives no usable heading, so
      // the one after it is taken if there is one.
      if (corners_.size() > 2 && FlatLength(corners_[1] - a.position) < 0.01f) next = 2;
      const Vec3 target = corners_.size() > next ? corners_[next] : a.end;
      Vec3 to = target - a.position;
      if (mesh_) to.y = 0;  // the surface gives the height
      const float distance = mesh_ ? FlatLength(to) : Length(to);
      float speed = std::max(a.params.speed, 0.0f);
      const bool last = next + 1 >= corners_.size();
      // With radius 0.5 the slow-down starts 1 m before the end: at 0.25 m a speed of 3.5 becomes
      // 0.875.
      if (last) speed *= std::min(1.0f, distance / (2 * Radius(a)));
      if (distance > 1e-5f) desired = to * (speed / distance);
      if (a.params.avoidance) {
        const Vec3 heading = distance > 1e-5f ? to * (1 / distance) : Vec3{};
        Vec3 push{};
        for (size_t j = 0; j < agents_.size(); ++j) {
          const Agent& b = agents_[j];
          if (j == i || !b.live) continue;
          Vec3 toB = b.position - a.position;
          toB.y = 0;
          const float reach = kSeparationReach * (Radius(a) + Radius(b));
          const float d = FlatLength(toB);
          if (d >= reach || std::fabs(b.position.y - a.position.y) > a.params.height) continue;
          // Two on one spot part along a direction fixed by their order.
          const Vec3 along = d > 1e-4f ? toB * (1 / d) : (i < j ? Vec3{1, 0, 0} : Vec3{-1, 0, 0});
          // Falls from 1 at the same spot to 0 at the edge of reach. Two radii of 0.5 give a reach
          // of 2 m, so at 1 m the weight is 0.75.
          const float w = 1 - (d / reach) * (d / reach);
          push -= along * w;
          // The sidestep is the heading turned a quarter in the ground plane: heading (0, 0, 1)
          // gives (1, 0, 0).
          if (Dot(heading, along) > kAheadCosine) push += Vec3{heading.z, 0, -heading.x} * w;
        }
        desired += push * std::max(a.params.speed, 0.0f);
        // Pushes from several neighbours add up, so the sum is cut back to the agent's top speed.
        const float most = std::max(a.params.speed, 0.0f), have = FlatLength(desired);
        if (have > most && have > 0) desired = desired * (most / have);
      }
    }
    // An agent that is not walking has a desired velocity of zero and brakes under the same limit:
    // acceleration 8 over 0.02 s allows a change of 0.16 m/s.
    Vec3 change = desired - a.velocity;
    const float most = std::max(a.params.acceleration, 0.0f) * dt, have = Length(change);
    if (have > most && have > 0) change = change * (most / have);
    a.wanted = a.velocity + change;
  }
  for (Agent& a : agents_) {
    if (!a.live || a.stopped) continue;
    const Vec3 from = a.position;
    a.position = Move(a, a.position + a.wanted * dt);
    a.velocity = (a.position - from) * (1 / dt);  // what it made of it: less along a wall
  }
  // Overlaps left after the move are pushed apart, half each (all of it for one that cannot
  // be moved: stopped, or walking without avoidance).
  for (int pass = 0; pass < kOverlapPasses; ++pass) {
    bool any = false;
    for (size_t i = 0; i < agents_.size(); ++i) {
      Agent& a = agents_[i];
      if (!a.live) continue;
      const bool aMoves = !a.stopped && a.params.avoidance;
      for (size_t j = i + 1; j < agents_.size(); ++j) {
        Agent& b = agents_[j];
        if (!b.live) continue;
        const bool bMoves = !b.stopped && b.params.avoidance;
        if (!aMoves && !bMoves) continue;
        Vec3 apart = a.position - b.position;
        apart.y = 0;
        const float d = FlatLength(apart), want = Radius(a) + Radius(b);
        if (d >= want || std::fabs(b.position.y - a.position.y) > a.params.height) continue;
        const Vec3 along = d > 1e-4f ? apart * (1 / d) : Vec3{1, 0, 0};
        const float overlap = want - d;
        // With radii of 0.5 and centres 0.8 m apart the overlap is 0.2: each gives way by 0.1, or
        // one by the full 0.2 if the other holds its place.
        const float share = aMoves && bMoves ? 0.5f : 1.0f;
        if (aMoves) a.position = Move(a, a.position + along * (overlap * share));
        if (bMoves) b.position = Move(b, b.position - along * (overlap * share));
        any = true;
      }
    }
    if (!any) break;
  }
  // Comes after the overlap passes because they too can carry an agent into another polygon or
  // away from its end.
  for (Agent& a : agents_) {
    if (!a.live || !a.hasDestination || a.arrived) continue;
    FollowCorridor(a);
    a.remainingAt = ~0ull;
    const float stop = std::max(a.params.stoppingDistance, kArriveDistance);
    // The straight distance is never more than the path's: only agents near the end measure it.
    if (Distance(a.position, a.end) > stop || Remaining(a) > stop) continue;
    a.arrived = true;
    // Remaining measures an arrived agent in a straight line, so the path length just stored must
    // not be reused.
    a.remainingAt = ~0ull;
    a.velocity = {};
  }
}

Vec3 NavPolyCrowd::Position(NavAgentId id) const {
  const Agent* a = Find(id);
  return a ? a->position : Vec3{};
}

Vec3 NavPolyCrowd::Velocity(NavAgentId id) const {
  const Agent* a = Find(id);
  return a ? a->velocity : Vec3{};
}

// Without a destination the end is where the agent stands; for an outdated id, Position gives the
// origin.
Vec3 NavPolyCrowd::PathEnd(NavAgentId id) const {
  const Agent* a = Find(id);
  return a && a->hasDestination ? a->end : Position(id);
}

bool NavPolyCrowd::HasPath(NavAgentId id) const {
  const Agent* a = Find(id);
  return a && a->hasDestination && !a->arrived;
}

bool NavPolyCrowd::IsPathPartial(NavAgentId id) const {
  const Agent* a = Find(id);
  return a && a->hasDestination && a->partial;
}

// Stays true until the path is reset or a new one is planned, since arriving keeps hasDestination
// set.
bool NavPolyCrowd::HasArrived(NavAgentId id) const {
  const Agent* a = Find(id);
  return a && a->hasDestination && a->arrived;
}

float NavPolyCrowd::RemainingDistance(NavAgentId id) const {
  const Agent* a = Find(id);
  return a ? Remaining(*a) : 0.0f;
}

// Empty once arrived. The corners go into a list of the caller's own, leaving the shared scratch
// array alone.
std::vector<Vec3> NavPolyCrowd::PathCorners(NavAgentId id) const {
  std::vector<Vec3> out;
  const Agent* a = Find(id);
  if (!a || !a->hasDestination || a->arrived) return out;
  if (mesh_)
    mesh_->Corners(a->position, a->end, a->corridor, out);
  else
    out = {a->position, a->end};
  return out;
}

}  // namespace outpost
