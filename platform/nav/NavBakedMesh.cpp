// The navigation mesh and crowd of a build without the navigation library (the web build):
// the mesh is the level's walkable surface that the native build baked (NavMeshExport, packed
// into the web build's data by tools/web-build.sh), found by the key of the level's triangles
// and build settings, and searched by NavPolyMesh; agents walk on it through NavPolyCrowd.
// Where no baked file matches (other geometry, a damaged file), the ground is taken as open:
// paths are straight lines, and one log line says so. Built only in place of NavMesh.cpp,
// NavCrowd.cpp and NavTileCheck.cpp, so every caller keeps the same interface and rules.
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavPolyCrowd.h"
#include "platform/nav/NavPolyMesh.h"

#ifndef OUTPOST_NAV_BAKED_DIR
#define OUTPOST_NAV_BAKED_DIR "/navmesh"
#endif

namespace outpost {

namespace {
constexpr uint64_t kMaxFile = 64u << 20;  // bytes; a town's surface is a few hundred kB
}  // namespace

struct NavMesh::Impl {
  NavBuildSettings settings;
  bool ready = false;
  NavPolyMesh surface;  // ready when a baked file was read
  int polygons = 0;
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

bool NavMesh::Build(const TriangleMesh& geometry, const NavBuildSettings& settings, const std::string&,
                    std::string& error) {
  Impl& m = *impl_;
  m = Impl{};
  m.settings = settings;
  if (geometry.indices.size() < 3) {
    error = "no triangles to walk on";
    return false;
  }
  m.ready = true;
  m.polygons = static_cast<int>(geometry.TriangleCount());
  const uint64_t key = CacheKey(geometry, settings);
  const std::string file = (std::filesystem::path(OUTPOST_NAV_BAKED_DIR) / NavPolyMesh::FileName(key)).string();
  std::string why;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    why = "no such file";
  } else {
    std::vector<unsigned char> bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    if (length < 0 || static_cast<uint64_t>(length) > kMaxFile) {
      why = "too large";
    } else {
      bytes.resize(static_cast<size_t>(length));
      if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) why = "unreadable";
    }
    if (why.empty() && m.surface.Read(bytes.data(), bytes.size(), key, why)) {
      m.polygons = m.surface.PolygonCount();
      return true;
    }
  }
  LogLine("Navigation: no walkable surface baked for this level in " + file + " (" + why +
          "): soldiers and the autopilot walk straight paths");
  return true;
}

bool NavMesh::IsReady() const { return impl_->ready; }
bool NavMesh::LoadedFromCache() const { return impl_->surface.IsReady(); }
const NavBuildSettings& NavMesh::Settings() const { return impl_->settings; }
int NavMesh::PolygonCount() const { return impl_->polygons; }

bool NavMesh::LoadCached(const unsigned char*, size_t, uint64_t, std::string& why) {
  why = "this build reads baked surfaces, not navigation cache files";
  return false;
}

uint64_t NavMesh::CacheKey(const TriangleMesh& geometry, const NavBuildSettings& settings) {
  return NavPolyMesh::Key(geometry, settings);
}

std::string NavMesh::CacheFile(const std::string& cacheDir, uint64_t key) {
  return (std::filesystem::path(cacheDir) / NavPolyMesh::FileName(key)).string();
}

bool NavMesh::NearestPoint(Vec3 p, Vec3 halfExtents, Vec3& out) const {
  const Impl& m = *impl_;
  if (!m.ready || !IsFinite(p)) return false;
  if (!m.surface.IsReady()) {
    out = p;
    return true;
  }
  return m.surface.NearestPoint(p, halfExtents, out);
}

bool NavMesh::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, bool* partial) const {
  corners.clear();
  if (partial) *partial = false;
  const Impl& m = *impl_;
  if (!m.ready || !IsFinite(from) || !IsFinite(to)) return false;
  if (m.surface.IsReady()) return m.surface.FindPath(from, to, corners, partial);
  corners = {from, to};
  return true;
}

float NavMesh::PathLength(const std::vector<Vec3>& corners) {
  float total = 0;
  for (size_t i = 1; i < corners.size(); ++i) total += Distance(corners[i - 1], corners[i]);
  return total;
}

struct NavCrowd::Impl {
  const NavMesh& mesh;
  NavPolyCrowd crowd;
  Impl(const NavMesh& m, int maxAgents, float maxRadius)
      : mesh(m), crowd(m.Internal().surface.IsReady() ? &m.Internal().surface : nullptr, maxAgents, maxRadius) {}
};

NavCrowd::NavCrowd(const NavMesh& mesh, int maxAgents, float maxAgentRadius)
    : impl_(std::make_unique<Impl>(mesh, maxAgents, maxAgentRadius)) {}
NavCrowd::~NavCrowd() = default;

NavAgentId NavCrowd::Add(Vec3 position, const NavAgentParams& params) {
  return impl_->mesh.IsReady() ? impl_->crowd.Add(position, params) : NavAgentId{};
}
void NavCrowd::Remove(NavAgentId id) { impl_->crowd.Remove(id); }
bool NavCrowd::IsValid(NavAgentId id) const { return impl_->crowd.IsValid(id); }
int NavCrowd::AgentCount() const { return impl_->crowd.AgentCount(); }
void NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) { impl_->crowd.SetParams(id, params); }
const NavAgentParams* NavCrowd::Params(NavAgentId id) const { return impl_->crowd.Params(id); }
bool NavCrowd::SetDestination(NavAgentId id, Vec3 target) { return impl_->crowd.SetDestination(id, target); }
void NavCrowd::ResetPath(NavAgentId id) { impl_->crowd.ResetPath(id); }
void NavCrowd::SetStopped(NavAgentId id, bool stopped) { impl_->crowd.SetStopped(id, stopped); }
bool NavCrowd::IsStopped(NavAgentId id) const { return impl_->crowd.IsStopped(id); }
bool NavCrowd::Warp(NavAgentId id, Vec3 position) { return impl_->crowd.Warp(id, position); }
void NavCrowd::Update(float dt) { impl_->crowd.Update(dt); }
// Agents keep apart from every neighbour alike: there is no avoidance to make cheaper far off.
void NavCrowd::SetAvoidanceFocus(Vec3) {}
void NavCrowd::ClearAvoidanceFocus() {}
Vec3 NavCrowd::Position(NavAgentId id) const { return impl_->crowd.Position(id); }
Vec3 NavCrowd::Velocity(NavAgentId id) const { return impl_->crowd.Velocity(id); }
Vec3 NavCrowd::PathEnd(NavAgentId id) const { return impl_->crowd.PathEnd(id); }
bool NavCrowd::HasPath(NavAgentId id) const { return impl_->crowd.HasPath(id); }
bool NavCrowd::IsPathPartial(NavAgentId id) const { return impl_->crowd.IsPathPartial(id); }
bool NavCrowd::HasArrived(NavAgentId id) const { return impl_->crowd.HasArrived(id); }
float NavCrowd::RemainingDistance(NavAgentId id) const { return impl_->crowd.RemainingDistance(id); }
std::vector<Vec3> NavCrowd::PathCorners(NavAgentId id) const { return impl_->crowd.PathCorners(id); }

}  // namespace outpost
