#pragma once
// A navigation mesh: the walkable surface of a level, built by Recast from its triangles and
// searched by Detour. Nothing of either library shows here.
//
// Building takes tens of milliseconds to seconds, so a built mesh is kept on disk in a cache
// folder, under a name made of a hash of the input triangles, the build settings and the
// file format version: the same level loads its mesh from there the next time, and any
// change to its geometry or settings builds (and stores) a new one. A damaged cache file is
// rebuilt and replaced: the file has a header of its own (version, size, key, checksum) and
// the tile in it is checked against its own counts before the navigation library sees it.
// A mesh is at most 4 million cells across its walkable objects; a larger one is refused with
// the reason, since its build would take seconds and gigabytes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/geometry/TriangleMesh.h"

namespace outpost {

struct NavBuildSettings {
  float cellSize = 0.2f;            // metres across a voxel
  float cellHeight = 0.1f;          // metres up a voxel
  float agentHeight = 1.8f;         // metres of headroom an agent needs
  float agentRadius = 0.4f;         // metres kept from walls
  float agentMaxClimb = 0.4f;       // metres: higher ledges block
  float agentMaxSlope = 45.0f;      // degrees
  float regionMinSize = 8.0f;       // cells (side of a square): smaller islands are dropped
  float regionMergeSize = 20.0f;    // cells: smaller regions merge into neighbours
  float edgeMaxLength = 12.0f;      // metres
  float edgeMaxError = 1.3f;        // cells a simplified outline may stray
  int vertsPerPoly = 6;
  float detailSampleDistance = 6.0f;  // cells between height samples
  float detailSampleMaxError = 1.0f;  // cells of height error allowed
};

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Builds from world-space triangles (or loads the cached copy from `cacheDir`; an empty
  // folder name means no cache). False, with the reason in `error`, when the triangles hold
  // no walkable surface or are too many for one mesh.
  bool Build(const TriangleMesh& geometry, const NavBuildSettings& settings, const std::string& cacheDir,
             std::string& error);
  bool IsReady() const;
  bool LoadedFromCache() const;
  const NavBuildSettings& Settings() const;
  int PolygonCount() const;

  // Takes the bytes of a cache file made for `key`, as Build does when the file is there;
  // false, with the reason in `why`, for anything it would not trust (the bytes then never
  // reach the navigation library). Tests and the fuzz harness feed damaged files this way.
  bool LoadCached(const unsigned char* bytes, size_t size, uint64_t key, std::string& why);

  // The cache key of these triangles and settings, and the file it is kept in.
  static uint64_t CacheKey(const TriangleMesh& geometry, const NavBuildSettings& settings);
  static std::string CacheFile(const std::string& cacheDir, uint64_t key);

  // The point of the mesh nearest `p` within `halfExtents` of it.
  bool NearestPoint(Vec3 p, Vec3 halfExtents, Vec3& out) const;
  // The corners of the shortest path from `from` to `to`, both ends included. When `to` cannot
  // be reached the path ends at the reachable point nearest it, and `partial` says so.
  bool FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, bool* partial = nullptr) const;
  static float PathLength(const std::vector<Vec3>& corners);

  struct Impl;
  Impl& Internal() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace outpost
