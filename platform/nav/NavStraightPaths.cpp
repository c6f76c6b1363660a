// The navigation mesh and crowd of a build without the navigation library (a web build made
// where its source could not be had): the walkable surface is taken as open ground, a path
// is the straight line from start to end, and agents walk it at their speed and
// acceleration without avoidance. Built only in place of NavMesh.cpp, NavCrowd.cpp and
// NavTileCheck.cpp, so every caller keeps the same interface and rules (arrival, stopping
// distance, warps, stale ids).
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"

namespace outpost {

// Holds no geometry: the queries need to know only whether Build found any triangles.
struct NavMesh::Impl {
  NavBuildSettings settings;
  bool ready = false;
  int polygons = 0;
};

// Impl exists from construction on, so the methods use impl_ without a null test.
NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

// Keeps the settings for Settings() but does not apply them. Building from empty geometry makes a
// mesh that was ready unready again; `error` is written only in that case.
bool NavMesh::Build(const TriangleMesh& geometry, const NavBuildSettings& settings, const std::string&,
                    std::string& error) {
  impl_->settings = settings;
  impl_->ready = geometry.TriangleCount() > 0;
  impl_->polygons = static_cast<int>(geometry.TriangleCount());
  if (!impl_->ready) error = "no triangles to walk on";
  return impl_->ready;
}

bool NavMesh::IsReady() const { return impl_->ready; }
bool NavMesh::LoadedFromCache() const { return false; }
const NavBuildSettings& NavMesh::Settings() const { return impl_->settings; }
int NavMesh::PolygonCount() const { return impl_->polygons; }

// Always refuses and leaves the mesh's state alone, so a caller still has to call Build.
bool NavMesh::LoadCached(const unsigned char*, size_t, uint64_t, std::string& why) {
  why = "this build keeps no navigation cache";
  return false;
}

uint64_t NavMesh::CacheKey(const TriangleMesh& geometry, const NavBuildSettings&) {
  return geometry.vertices.size() * 1000003ull + geometry.indices.size();
}

std::string NavMesh::CacheFile(const std::string& cacheDir, uint64_t key) {
  // Zero-padded to 16 digits, so with the extension and terminator it takes 25 of the 32 bytes.
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.navmesh", static_cast<unsigned long long>(key));
  return (std::filesystem::path(cacheDir) / name).string();
}

// Any point counts as being on the surface, so it comes back unchanged and the search box is
// ignored.
bool NavMesh::NearestPoint(Vec3 p, Vec3, Vec3& out) const {
  if (!impl_->ready) return false;
  out = p;
  return true;
}

// Gives exactly two corners, even when both ends are the same point. The outputs are reset first,
// so a failed call leaves no old path behind.
bool NavMesh::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, bool* partial) const {
  corners.clear();
  if (partial) *partial = false;
  if (!impl_->ready) return false;
  corners.push_back(from);
  corners.push_back(to);
  return true;
}

float NavMesh::PathLength(const std::vector<Vec3>& corners) {
  float total = 0;
  // Starting at 1 makes an empty or one-corner path 0 long. Corners (0,0,0), (3,0,0), (3,0,4) give
  // 3 + 4 = 7.
  for (size_t i = 1; i < corners.size(); ++i) total += Distance(corners[i - 1], corners[i]);
  return total;
}

namespace {
constexpr float kArriveDistance = 0.05f;  // metres: as the crowd of the full build
}  // namespace

// A fixed table of slots. An id is a slot number plus the generation the slot had when it was
// handed out, which is how ids of removed agents are told apart from those of later ones.
struct NavCrowd::Impl {
  struct Agent {
    uint32_t generation = 1;
    bool live = false;
    NavAgentParams params;
    Vec3 position{};
    Vec3 velocity{};
    bool hasDestination = false;
    bool arrived = false;
    bool stopped = false;
    Vec3 end{};
  };
  // A reference, so the mesh must outlive the crowd.
  const NavMesh& mesh;
  std::vector<Agent> agents;
  int count = 0;

  // Makes at least one slot even for zero or a negative maximum. The table is not resized later,
  // so pointers to agents stay valid.
  Impl(const NavMesh& m, int maxAgents) : mesh(m) { agents.resize(static_cast<size_t>(std::max(1, maxAgents))); }
  Agent* Find(NavAgentId id) {
    // The negative test must precede the cast, which would turn -1 into a huge index. While the
    // mesh is not ready, no id is found.
    if (!mesh.IsReady() || !id || id.index < 0 || static_cast<size_t>(id.index) >= agents.size()) return nullptr;
    Agent& a = agents[static_cast<size_t>(id.index)];
    return a.live && a.generation == id.generation ? &a : nullptr;
  }
  const Agent* Find(NavAgentId id) const { return const_cast<Impl*>(this)->Find(id); }
};

NavCrowd::NavCrowd(const NavMesh& mesh, int maxAgents, float) : impl_(std::make_unique<Impl>(mesh, maxAgents)) {}
NavCrowd::~NavCrowd() = default;

// Takes the first free slot; a full crowd or an unready mesh gives back a default id.
NavAgentId NavCrowd::Add(Vec3 position, const NavAgentParams& params) {
  if (!impl_->mesh.IsReady()) return {};
  for (size_t i = 0; i < impl_->agents.size(); ++i) {
    Impl::Agent& a = impl_->agents[i];
    if (a.live) continue;
    const uint32_t generation = a.generation;
    // Clears the previous agent's destination, velocity and flags; the generation is carried over
    // so that old ids stay stale.
    a = Impl::Agent{};
    a.generation = generation;
    a.live = true;
    a.params = params;
    a.position = position;
    ++impl_->count;
    return {static_cast<int>(i), a.generation};
  }
  return {};
}

void NavCrowd::Remove(NavAgentId id) {
  if (Impl::Agent* a = impl_->Find(id)) {
    a->live = false;
    // Raising the generation makes ids already handed out stop matching: after removing generation
    // 1, the slot's next agent gets 2. Zero is skipped when the counter wraps.
    if (++a->generation == 0) a->generation = 1;
    --impl_->count;
  }
}

bool NavCrowd::IsValid(NavAgentId id) const { return impl_->Find(id) != nullptr; }
int NavCrowd::AgentCount() const { return impl_->count; }

void NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
  if (Impl::Agent* a = impl_->Find(id)) a->params = params;
}

// Points into the agent's slot, so later SetParams calls show through it, as does a new agent that
// takes the slot.
const NavAgentParams* NavCrowd::Params(NavAgentId id) const {
  const Impl::Agent* a = impl_->Find(id);
  return a ? &a->params : nullptr;
}

// Speed and the stopped flag are left alone: a moving agent turns without slowing, and a stopped
// one keeps the target until it is released.
bool NavCrowd::SetDestination(NavAgentId id, Vec3 target) {
  Impl::Agent* a = impl_->Find(id);
  if (!a) return false;
  a->hasDestination = true;
  a->arrived = false;
  a->end = target;
  return true;
}

void NavCrowd::ResetPath(NavAgentId id) {
  if (Impl::Agent* a = impl_->Find(id)) {
    a->hasDestination = false;
    a->arrived = false;
    a->velocity = {};
  }
}

// The destination is kept, so releasing the agent resumes the walk, from rest.
void NavCrowd::SetStopped(NavAgentId id, bool stopped) {
  if (Impl::Agent* a = impl_->Find(id)) {
    a->stopped = stopped;
    if (stopped) a->velocity = {};
  }
}

bool NavCrowd::IsStopped(NavAgentId id) const {
  const Impl::Agent* a = impl_->Find(id);
  return a && a->stopped;
}

bool NavCrowd::Warp(NavAgentId id, Vec3 position) {
  Impl::Agent* a = impl_->Find(id);
  if (!a) return false;
  a->position = position;
  a->velocity = {};
  // Arrival was judged at the old place; clearing it lets the next Update measure again from the
  // new one.
  if (a->hasDestination) a->arrived = false;
  return true;
}

void NavCrowd::SetAvoidanceFocus(Vec3) {}
void NavCrowd::ClearAvoidanceFocus() {}

void NavCrowd::Update(float dt) {
  if (dt <= 0) return;
  for (Impl::Agent& a : impl_->agents) {
    if (!a.live || !a.hasDestination || a.arrived || a.stopped) continue;
    Vec3 to = a.end - a.position;
    const float distance = Length(to);
    // Reaching within the larger of the two distances counts as arrival. As that is at least 0.05
    // m, the divisions by `distance` below do not meet zero.
    if (distance <= std::max(a.params.stoppingDistance, kArriveDistance)) {
      a.arrived = true;
      a.velocity = {};
      continue;
    }
    // Speeds up from the present velocity and caps at the agent's speed. From rest with
    // acceleration 8, speed 4 and dt 0.1, it reaches 0.8 m/s and moves 0.08 m. There is no slowing
    // down before the end.
    const float speed = std::min(a.params.speed, Length(a.velocity) + a.params.acceleration * dt);
    // Capped at the distance left, so a long frame lands on the target instead of passing it.
    const float step = std::min(distance, speed * dt);
    a.velocity = to * (speed / distance);
    a.position += to * (step / distance);
  }
}

Vec3 NavCrowd::Position(NavAgentId id) const {
  const Impl::Agent* a = impl_->Find(id);
  return a ? a->position : Vec3{};
}

Vec3 NavCrowd::Velocity(NavAgentId id) const {
  const Impl::Agent* a = impl_->Find(id);
  return a ? a->velocity : Vec3{};
}

Vec3 NavCrowd::PathEnd(NavAgentId id) const {
  const Impl::Agent* a = impl_->Find(id);
  return a && a->hasDestination ? a->end : Vec3{};
}

bool NavCrowd::HasPath(NavAgentId id) const {
  const Impl::Agent* a = impl_->Find(id);
  return a && a->hasDestination;
}

bool NavCrowd::IsPathPartial(NavAgentId) const { return false; }

// Stays set until SetDestination, ResetPath or Warp clears it, or the slot is reused.
bool NavCrowd::HasArrived(NavAgentId id) const {
  const Impl::Agent* a = impl_->Find(id);
  return a && a->arrived;
}

// Zero also stands for an unknown id or no destination, so it does not by itself mean arrival; an
// arrived agent may still have its stopping distance left.
float NavCrowd::RemainingDistance(NavAgentId id) const {
  const Impl::Agent* a = impl_->Find(id);
  return a && a->hasDestination ? Distance(a->position, a->end) : 0.0f;
}

std::vector<Vec3> NavCrowd::PathCorners(NavAgentId id) const {
  const Impl::Agent* a = impl_->Find(id);
  if (!a || !a->hasDestination) return {};
  // Starts at the agent's present position, so the line shortens as it walks.
  return {a->position, a->end};
}

}  // namespace outpost
