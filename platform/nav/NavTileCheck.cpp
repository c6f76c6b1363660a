#include "platform/nav/NavTileCheck.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace outpost {

namespace {

// Far above any level of ours (a 4-million-cell mesh has a few hundred thousand polygons)
// and below where Detour's 32-bit polygon references run out of bits.
constexpr int kMaxCount = 1 << 22;

template <class T>
T At(const unsigned char* base, size_t index) {
  T v;
  std::memcpy(&v, base + index * sizeof(T), sizeof(T));
  return v;
}

// Metres from the origin that no level reaches (a 4-million-cell mesh is a few hundred
// metres across). Detour squares distances in floats: a corner at 1e23 m, finite as it is,
// makes every distance infinite and its search for the closest edge read a null corner.
constexpr float kFar = 1e5f;

bool Near(float v) { return std::isfinite(v) && std::fabs(v) <= kFar; }

bool Finite(const float* f, int n) {
  for (int i = 0; i < n; ++i)
    if (!Near(f[i])) return false;
  return true;
}

// dtAlign4 in 64 bits, for sizes made of untrusted counts.
uint64_t Align4(uint64_t x) { return (x + 3) & ~uint64_t{3}; }

}  // namespace

bool CheckNavTile(const unsigned char* data, size_t size, std::string& why) {
  auto fail = [&](const std::string& what) {
    why = "navigation tile: " + what;
    return false;
  };
  if (!data || size < sizeof(dtMeshHeader)) return fail("shorter than its header");
  dtMeshHeader h;
  std::memcpy(&h, data, sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC) return fail("not Detour navigation data");
  if (h.version != DT_NAVMESH_VERSION) return fail("made by another Detour version (" + std::to_string(h.version) + ")");
  // The cache holds the one tile of a level's mesh, built without off-mesh connections.
  if (h.x != 0 || h.y != 0 || h.layer != 0) return fail("not the tile at 0, 0, 0");
  const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                        h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
  for (int c : counts)
    if (c < 0 || c > kMaxCount) return fail("a count out of range (" + std::to_string(c) + ")");
  if (h.polyCount < 1 || h.vertCount < 3 || h.maxLinkCount < 1) return fail("no polygons, vertices or links");
  if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount) return fail("off-mesh connections");
  // Every polygon has its detail mesh: queries index the detail meshes by polygon.
  if (h.detailMeshCount != h.polyCount) return fail("detail meshes do not match the polygons");
  if (!Finite(h.bmin, 3) || !Finite(h.bmax, 3) || !std::isfinite(h.walkableHeight) ||
      !std::isfinite(h.walkableRadius) || !std::isfinite(h.walkableClimb) || !std::isfinite(h.bvQuantFactor))
    return fail("a bound that is not a finite number within 100 km");
  if (!(h.bmax[0] > h.bmin[0]) || !(h.bmax[2] > h.bmin[2]) || !(h.bmax[1] >= h.bmin[1]))
    return fail("empty bounds");
  // Queries turn positions inside the bounds into 16-bit box coordinates with this factor.
  if (h.bvNodeCount > 0) {
    if (!(h.bvQuantFactor > 0)) return fail("no box quantisation");
    for (int k = 0; k < 3; ++k)
      if (static_cast<double>(h.bvQuantFactor) * (static_cast<double>(h.bmax[k]) - h.bmin[k]) > 65535.0)
        return fail("bounds too large for the box tree");
  }

  // The layout dtCreateNavMeshData writes and dtNavMesh::addTile reads, in this order.
  const uint64_t sizes[] = {
      Align4(sizeof(dtMeshHeader)),
      Align4(sizeof(float) * 3 * uint64_t(h.vertCount)),
      Align4(sizeof(dtPoly) * uint64_t(h.polyCount)),
      Align4(sizeof(dtLink) * uint64_t(h.maxLinkCount)),
      Align4(sizeof(dtPolyDetail) * uint64_t(h.detailMeshCount)),
      Align4(sizeof(float) * 3 * uint64_t(h.detailVertCount)),
      Align4(4 * uint64_t(h.detailTriCount)),
      Align4(sizeof(dtBVNode) * uint64_t(h.bvNodeCount)),
      Align4(sizeof(dtOffMeshConnection) * uint64_t(h.offMeshConCount)),
  };
  uint64_t offsets[std::size(sizes)];
  uint64_t total = 0;
  for (size_t i = 0; i < std::size(sizes); ++i) {
    offsets[i] = total;
    total += sizes[i];
  }
  if (total != size)
    return fail("its counts need " + std::to_string(total) + " bytes, the data holds " + std::to_string(size));
  const unsigned char* verts = data + offsets[1];
  const unsigned char* polys = data + offsets[2];
  const unsigned char* details = data + offsets[4];
  const unsigned char* detailVerts = data + offsets[5];
  const unsigned char* detailTris = data + offsets[6];
  const unsigned char* nodes = data + offsets[7];

  for (int i = 0; i < h.vertCount * 3; ++i)
    if (!Near(At<float>(verts, size_t(i)))) return fail("a vertex that is not a finite number within 100 km");
  for (int i = 0; i < h.detailVertCount * 3; ++i)
    if (!Near(At<float>(detailVerts, size_t(i))))
      return fail("a detail vertex that is not a finite number within 100 km");

  for (int i = 0; i < h.polyCount; ++i) {
    const dtPoly p = At<dtPoly>(polys, size_t(i));
    const std::string which = "polygon " + std::to_string(i);
    if ((p.areaAndtype >> 6) != DT_POLYTYPE_GROUND) return fail(which + " is not a ground polygon");
    if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON)
      return fail(which + " has " + std::to_string(p.vertCount) + " corners");
    for (int j = 0; j < p.vertCount; ++j) {
      if (p.verts[j] >= h.vertCount) return fail(which + " names a vertex past the " + std::to_string(h.vertCount));
      const unsigned short nei = p.neis[j];
      if (nei & DT_EXT_LINK) {
        // A tile edge: its low bits give the side, 0..7.
        if ((nei & ~DT_EXT_LINK) > 7) return fail(which + " has a tile edge to no side");
      } else if (nei != 0 && nei - 1 >= h.polyCount) {
        return fail(which + " has a neighbour past the " + std::to_string(h.polyCount));
      }
    }
    const dtPolyDetail d = At<dtPolyDetail>(details, size_t(i));
    if (uint64_t(d.vertBase) + d.vertCount > uint64_t(h.detailVertCount) ||
        uint64_t(d.triBase) + d.triCount > uint64_t(h.detailTriCount) || d.triCount == 0)
      return fail(which + "'s detail mesh lies outside the detail arrays");
    bool outline = false;
    for (unsigned t = 0; t < d.triCount; ++t) {
      const unsigned char* tri = detailTris + (size_t(d.triBase) + t) * 4;
      for (int k = 0; k < 3; ++k) {
        if (tri[k] >= p.vertCount + d.vertCount)
          return fail(which + "'s detail triangle names a corner it does not have");
        if (dtGetDetailTriEdgeFlags(tri[3], k) & DT_DETAIL_EDGE_BOUNDARY) outline = true;
      }
    }
    // The closest point of a polygon is looked for along its outline's edges, as its detail
    // triangles flag them; without one Detour reads a null corner.
    if (!outline) return fail(which + "'s detail mesh has no outline edge");
  }

  // A leaf names a polygon; an inner node that misses the query jumps past its subtree,
  // which must end within the tree (and a jump of 0 would never end).
  for (int i = 0; i < h.bvNodeCount; ++i) {
    const dtBVNode n = At<dtBVNode>(nodes, size_t(i));
    if (n.i >= 0 ? n.i >= h.polyCount : (n.i == INT32_MIN || int64_t(i) - n.i > h.bvNodeCount))
      return fail("box tree node " + std::to_string(i) + " points outside the tree");
    for (int k = 0; k < 3; ++k)
      if (n.bmin[k] > n.bmax[k]) return fail("box tree node " + std::to_string(i) + " is inside out");
  }
  return true;
}

}  // namespace outpost
