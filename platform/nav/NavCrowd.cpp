#include "platform/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

#include "platform/nav/NavMeshDetail.h"

namespace outpost {

namespace {
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
// An agent this close to the end of its path has arrived even with a stopping distance of 0:
// the crowd slows agents down as they near the end and would only creep closer.
constexpr float kArriveDistance = 0.05f;
constexpr unsigned char kAvoidanceQuality = 2;
// Avoidance quality by distance to the focus, metres: within the first, kAvoidanceQuality;
// then one step cheaper per band; beyond the last, no avoidance sampling at all.
constexpr float kQualityBands[] = {15, 30, 45};
// However many crowd near the focus, only this many nearest get each quality or better (the
// last: any avoidance sampling at all), so a crowd of soldiers round the player costs what a
// small one does. Ranks from the nearest.
constexpr size_t kRankCaps[] = {16, 48, 96};
constexpr uint64_t kFarShortcutEvery = 4;
// The neighbour search's reach in agent radii: near, and past the second band.
constexpr float kQueryRadii = 12, kFarQueryRadii = 6;
}  // namespace

struct NavCrowd::Impl {
  struct Agent {
    uint32_t generation = 1;
    bool live = false;
    NavAgentParams params;
    bool hasDestination = false;
    bool arrived = false;
    bool stopped = false;
    bool partial = false;
    Vec3 requested{};
    Vec3 end{};
    mutable float remaining = 0;
    mutable uint64_t remainingAt = ~0ull;  // update count the remaining distance was measured at
  };

  const NavMesh& mesh;
  dtCrowd* crowd = nullptr;
  float maxRadius;
  std::vector<Agent> agents;
  int count = 0;
  uint64_t updates = 0;
  bool hasFocus = false;
  Vec3 focus{};
  // Scratch of one update: each avoiding agent's squared distance to the focus and its index.
  std::vector<std::pair<float, size_t>> byDistance;
  // Scratch space of one query, filled and read within a call: a polygon path, and corners
  // (x, y, z each).
  std::vector<dtPolyRef> path = std::vector<dtPolyRef>(kMaxPathPolys);
  mutable std::vector<float> straight = std::vector<float>(kMaxCorners * 3);

  Impl(const NavMesh& m, int maxAgents, float maxAgentRadius) : mesh(m), maxRadius(maxAgentRadius) {
    agents.resize(static_cast<size_t>(std::max(1, maxAgents)));
    crowd = dtAllocCrowd();
    if (!crowd || !mesh.IsReady() || !crowd->init(static_cast<int>(agents.size()), maxRadius, mesh.Internal().mesh)) {
      dtFreeCrowd(crowd);
      crowd = nullptr;
      return;
    }
    // Avoidance settings of rising quality; agents use kAvoidanceQuality.
    dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
    const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
    for (int i = 0; i < 4; ++i) {
      p.velBias = 0.5f;
      p.adaptiveDivs = divs[i];
      p.adaptiveRings = rings[i];
      p.adaptiveDepth = depth[i];
      crowd->setObstacleAvoidanceParams(i, &p);
    }
  }
  ~Impl() { dtFreeCrowd(crowd); }

  Agent* Find(NavAgentId id) {
    if (!crowd || !id || id.index < 0 || static_cast<size_t>(id.index) >= agents.size()) return nullptr;
    Agent& a = agents[static_cast<size_t>(id.index)];
    return a.live && a.generation == id.generation ? &a : nullptr;
  }
  const Agent* Find(NavAgentId id) const { return const_cast<Impl*>(this)->Find(id); }

  dtCrowdAgentParams ToDetour(const NavAgentParams& in, bool stopped) const {
    dtCrowdAgentParams p{};
    p.radius = Clamp(in.radius, 0.05f, maxRadius);
    p.height = std::max(in.height, 0.1f);
    p.maxAcceleration = std::max(in.acceleration, 0.0f);
    p.maxSpeed = stopped ? 0.0f : std::max(in.speed, 0.0f);
    p.collisionQueryRange = p.radius * kQueryRadii;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (in.avoidance) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = kAvoidanceQuality;
    return p;
  }

  static void Halt(dtCrowdAgent* ag) {
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    ag->desiredSpeed = 0;
  }

  // Plans the whole path now and hands it to the crowd as its corridor, the way the crowd
  // itself does when one of its own path searches completes.
  bool Plan(int idx, Agent& a, Vec3 target) {
    const NavMesh::Impl& m = mesh.Internal();
    dtCrowdAgent* ag = crowd->getEditableAgent(idx);
    dtPolyRef endRef = 0;
    Vec3 endPos;
    if (!m.Snap(target, endRef, endPos)) return false;
    dtPolyRef start = ag->corridor.getFirstPoly();
    if (!start) return false;
    int n = 0;
    dtStatus st = m.query->findPath(start, endRef, ag->npos, &endPos.x, &m.filter, path.data(), &n, kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return false;
    bool partial = path[n - 1] != endRef;
    if (partial) {
      float closest[3];
      m.query->closestPointOnPoly(path[n - 1], &endPos.x, closest, nullptr);
      endPos = ToVec3(closest);
    }
    ag->corridor.setCorridor(&endPos.x, path.data(), n);
    ag->boundary.reset();
    ag->partial = partial;
    ag->targetRef = path[n - 1];
    dtVcopy(ag->targetPos, &endPos.x);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    a.hasDestination = true;
    a.arrived = false;
    a.partial = partial;
    a.requested = target;
    a.end = endPos;
    a.remainingAt = ~0ull;
    return true;
  }

  float Remaining(int idx, const Agent& a) const {
    if (!a.hasDestination) return 0;
    if (a.remainingAt == updates) return a.remaining;
    const dtCrowdAgent* ag = crowd->getAgent(idx);
    float total = dtVdist(ag->npos, &a.end.x);
    if (!a.arrived && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0) {
      float* corners = straight.data();
      int n = 0;
      mesh.Internal().query->findStraightPath(ag->npos, ag->targetPos, ag->corridor.getPath(),
                                              ag->corridor.getPathCount(), corners, nullptr, nullptr, &n,
                                              kMaxCorners);
      if (n > 0) {
        total = 0;
        for (int i = 1; i < n; ++i) total += dtVdist(corners + 3 * (i - 1), corners + 3 * i);
        total += dtVdist(ag->npos, corners);
        // A path with more corners than the buffer holds: the rest counted as a straight line.
        if (n == kMaxCorners) total += dtVdist(corners + 3 * (n - 1), ag->targetPos);
      }
    }
    a.remaining = total;
    a.remainingAt = updates;
    return total;
  }
};

NavCrowd::NavCrowd(const NavMesh& mesh, int maxAgents, float maxAgentRadius)
    : impl_(std::make_unique<Impl>(mesh, maxAgents, maxAgentRadius)) {}
NavCrowd::~NavCrowd() = default;

NavAgentId NavCrowd::Add(Vec3 position, const NavAgentParams& params) {
  Impl& c = *impl_;
  if (!c.crowd) return {};
  dtPolyRef ref = 0;
  Vec3 onMesh;
  if (!c.mesh.Internal().Snap(position, ref, onMesh)) return {};
  dtCrowdAgentParams p = c.ToDetour(params, false);
  int idx = c.crowd->addAgent(&onMesh.x, &p);
  if (idx < 0) return {};
  Impl::Agent& a = c.agents[static_cast<size_t>(idx)];
  uint32_t generation = a.generation;
  a = Impl::Agent{};
  a.generation = generation;
  a.live = true;
  a.params = params;
  ++c.count;
  return {idx, generation};
}

void NavCrowd::Remove(NavAgentId id) {
  Impl::Agent* a = impl_->Find(id);
  if (!a) return;
  impl_->crowd->removeAgent(id.index);
  a->live = false;
  if (++a->generation == 0) a->generation = 1;
  --impl_->count;
}

bool NavCrowd::IsValid(NavAgentId id) const { return impl_->Find(id) != nullptr; }
int NavCrowd::AgentCount() const { return impl_->count; }

void NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
  Impl::Agent* a = impl_->Find(id);
  if (!a) return;
  a->params = params;
  dtCrowdAgentParams p = impl_->ToDetour(params, a->stopped);
  impl_->crowd->updateAgentParameters(id.index, &p);
}

const NavAgentParams* NavCrowd::Params(NavAgentId id) const {
  const Impl::Agent* a = impl_->Find(id);
  return a ? &a->params : nullptr;
}

bool NavCrowd::SetDestination(NavAgentId id, Vec3 target) {
  Impl::Agent* a = impl_->Find(id);
  return a && impl_->Plan(id.index, *a, target);
}

void NavCrowd::ResetPath(NavAgentId id) {
  Impl::Agent* a = impl_->Find(id);
  if (!a) return;
  impl_->crowd->resetMoveTarget(id.index);
  a->hasDestination = false;
  a->arrived = false;
  a->partial = false;
}

void NavCrowd::SetStopped(NavAgentId id, bool stopped) {
  Impl::Agent* a = impl_->Find(id);
  if (!a || a->stopped == stopped) return;
  a->stopped = stopped;
  dtCrowdAgentParams p = impl_->ToDetour(a->params, stopped);
  impl_->crowd->updateAgentParameters(id.index, &p);
  if (stopped) Impl::Halt(impl_->crowd->getEditableAgent(id.index));
}

bool NavCrowd::IsStopped(NavAgentId id) const {
  const Impl::Agent* a = impl_->Find(id);
  return a && a->stopped;
}

bool NavCrowd::Warp(NavAgentId id, Vec3 position) {
  Impl& c = *impl_;
  Impl::Agent* a = c.Find(id);
  if (!a) return false;
  dtPolyRef ref = 0;
  Vec3 onMesh;
  if (!c.mesh.Internal().Snap(position, ref, onMesh)) return false;
  dtCrowdAgent* ag = c.crowd->getEditableAgent(id.index);
  // What adding an agent does, in place, so the agent keeps its index.
  ag->corridor.reset(ref, &onMesh.x);
  ag->boundary.reset();
  ag->partial = false;
  ag->topologyOptTime = 0;
  ag->targetReplanTime = 0;
  ag->nneis = 0;
  ag->ncorners = 0;
  Impl::Halt(ag);
  dtVcopy(ag->npos, &onMesh.x);
  ag->state = DT_CROWDAGENT_STATE_WALKING;
  c.crowd->resetMoveTarget(id.index);
  a->remainingAt = ~0ull;
  if (a->hasDestination && !a->arrived) c.Plan(id.index, *a, a->requested);
  return true;
}

void NavCrowd::SetAvoidanceFocus(Vec3 point) {
  impl_->hasFocus = true;
  impl_->focus = point;
}

void NavCrowd::ClearAvoidanceFocus() { impl_->hasFocus = false; }

void NavCrowd::Update(float dt) {
  Impl& c = *impl_;
  if (!c.crowd || !(dt > 0)) return;
  // The squared distance within which the nearest kRankCaps[k] agents lie: an agent farther
  // than the k-th is at least k + 1 bands down.
  float rankEdge2[std::size(kRankCaps)];
  std::fill(std::begin(rankEdge2), std::end(rankEdge2), std::numeric_limits<float>::infinity());
  if (c.hasFocus) {
    c.byDistance.clear();
    for (size_t i = 0; i < c.agents.size(); ++i) {
      if (!c.agents[i].live || !c.agents[i].params.avoidance) continue;
      const float* p = c.crowd->getAgent(static_cast<int>(i))->npos;
      const float dx = p[0] - c.focus.x, dz = p[2] - c.focus.z;
      c.byDistance.emplace_back(dx * dx + dz * dz, i);
    }
    for (size_t k = 0; k < std::size(kRankCaps); ++k) {
      if (c.byDistance.size() <= kRankCaps[k]) break;
      auto nth = c.byDistance.begin() + static_cast<std::ptrdiff_t>(kRankCaps[k] - 1);
      std::nth_element(c.byDistance.begin(), nth, c.byDistance.end());
      rankEdge2[k] = nth->first;
    }
  }
  for (size_t i = 0; i < c.agents.size(); ++i) {
    const Impl::Agent& a = c.agents[i];
    if (!a.live || !a.params.avoidance) continue;
    dtCrowdAgent* ag = c.crowd->getEditableAgent(static_cast<int>(i));
    int band = 0;
    if (c.hasFocus) {
      const float dx = ag->npos[0] - c.focus.x, dz = ag->npos[2] - c.focus.z;
      const float d2 = dx * dx + dz * dz;
      for (float edge : kQualityBands) band += d2 > edge * edge;
      int rankBand = 0;
      for (float edge2 : rankEdge2) rankBand += d2 > edge2;
      band = std::max(band, rankBand);
    }
    ag->params.obstacleAvoidanceType = static_cast<unsigned char>(std::max(0, kAvoidanceQuality - band));
    if (band >= static_cast<int>(std::size(kQualityBands)))
      ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
    else
      ag->params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    // Beyond the first band the shortcut along the path (a ray over the mesh each time) is
    // looked for on one update in kFarShortcutEvery, agents taking turns; the path is as
    // straight a few frames later.
    const bool shortcut = band == 0 || (c.updates + i) % kFarShortcutEvery == 0;
    if (shortcut)
      ag->params.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
    else
      ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OPTIMIZE_VIS);
    // Past the second band neighbours are only kept apart: a smaller circle finds them.
    ag->params.collisionQueryRange = ag->params.radius * (band >= 2 ? kFarQueryRadii : kQueryRadii);
  }
  c.crowd->update(dt, nullptr);
  ++c.updates;
  for (size_t i = 0; i < c.agents.size(); ++i) {
    Impl::Agent& a = c.agents[i];
    if (!a.live || !a.hasDestination || a.arrived) continue;
    int idx = static_cast<int>(i);
    dtCrowdAgent* ag = c.crowd->getEditableAgent(idx);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
    float stop = std::max(a.params.stoppingDistance, kArriveDistance);
    // The crowd's next few corners give a cheap lower bound; only agents that may be within
    // their stopping distance measure the whole path.
    float bound = 0;
    const float* prev = ag->npos;
    for (int k = 0; k < ag->ncorners; ++k) {
      bound += dtVdist(prev, ag->cornerVerts + 3 * k);
      prev = ag->cornerVerts + 3 * k;
    }
    bool endSeen = ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    if (ag->ncorners > 0 && bound > stop) continue;
    float remaining = endSeen ? bound : c.Remaining(idx, a);
    if (remaining > stop) continue;
    a.arrived = true;
    a.remainingAt = ~0ull;
    c.crowd->resetMoveTarget(idx);
    Impl::Halt(ag);
  }
}

Vec3 NavCrowd::Position(NavAgentId id) const {
  return impl_->Find(id) ? ToVec3(impl_->crowd->getAgent(id.index)->npos) : Vec3{};
}

Vec3 NavCrowd::Velocity(NavAgentId id) const {
  return impl_->Find(id) ? ToVec3(impl_->crowd->getAgent(id.index)->vel) : Vec3{};
}

Vec3 NavCrowd::PathEnd(NavAgentId id) const {
  const Impl::Agent* a = impl_->Find(id);
  return a && a->hasDestination ? a->end : Position(id);
}

bool NavCrowd::HasPath(NavAgentId id) const {
  const Impl::Agent* a = impl_->Find(id);
  return a && a->hasDestination && !a->arrived;
}

bool NavCrowd::IsPathPartial(NavAgentId id) const {
  const Impl::Agent* a = impl_->Find(id);
  return a && a->hasDestination && a->partial;
}

bool NavCrowd::HasArrived(NavAgentId id) const {
  const Impl::Agent* a = impl_->Find(id);
  return a && a->hasDestination && a->arrived;
}

float NavCrowd::RemainingDistance(NavAgentId id) const {
  const Impl::Agent* a = impl_->Find(id);
  return a ? impl_->Remaining(id.index, *a) : 0.0f;
}

std::vector<Vec3> NavCrowd::PathCorners(NavAgentId id) const {
  std::vector<Vec3> out;
  const Impl::Agent* a = impl_->Find(id);
  if (!a || !a->hasDestination || a->arrived) return out;
  const dtCrowdAgent* ag = impl_->crowd->getAgent(id.index);
  float* straight = impl_->straight.data();
  int n = 0;
  impl_->mesh.Internal().query->findStraightPath(ag->npos, ag->targetPos, ag->corridor.getPath(),
                                                 ag->corridor.getPathCount(), straight, nullptr, nullptr, &n,
                                                 kMaxCorners);
  for (int i = 0; i < n; ++i) out.push_back(ToVec3(straight + 3 * i));
  return out;
}

}  // namespace outpost
