#pragma once
// Private to platform/nav: the Detour objects behind a NavMesh. Only .cpp files of this
// folder include it.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <vector>

#include "platform/nav/NavMesh.h"

namespace outpost {

struct NavMesh::Impl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  NavBuildSettings settings;
  bool fromCache = false;
  int polygons = 0;
  // Scratch space of one path query: corners (x, y, z each), filled and read within a call.
  mutable std::vector<float> straight;

  Impl();
  ~Impl();
  void Reset();
  // The polygon nearest `p`, searching ever wider boxes around it out to about 50 m across,
  // so a point inside an obstacle or off the edge of the mesh still finds the mesh.
  bool Snap(Vec3 p, dtPolyRef& ref, Vec3& onMesh) const;
};

inline Vec3 ToVec3(const float* f) { return {f[0], f[1], f[2]}; }

}  // namespace outpost
