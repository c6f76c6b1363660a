#pragma once
// A walkable surface as convex polygons with their neighbour links and height triangles, in a
// small file format of our own, and the searches over it: the nearest point of the surface,
// the shortest path (A* over polygons, then the corners by pulling the path taut through the
// shared edges) and a move that slides along walls.
//
// The native build makes these from the meshes the navigation library builds (NavMeshExport)
// for a build that has no such library (the web build): it reads them and walks on them. The
// code compiles in every build, so the native tests search the same polygons.
//
// A file: a 56-byte header (mark, version, header size, key, counts, payload size, checksum),
// then the arrays. Every count is checked against the file's length and every index against
// its array before anything is searched, so a damaged or foreign file is refused with the
// reason and never read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/geometry/TriangleMesh.h"

namespace outpost {

struct NavBuildSettings;

class NavPolyMesh {
 public:
  // Most corners of one polygon (the navigation library makes at most 6).
  static constexpr int kMaxCorners = 12;
  static constexpr uint32_t kNone = 0xffffffffu;
  // Metres: a move at most this long (across the ground) lands wherever the surface is under
  // its end; a move that far up or down is a step, not another floor.
  static constexpr float kShortStep = 0.3f, kStepHeight = 0.6f;

  // The raw arrays, as exported and as stored. Polygon p's corners are
  // corners[polyStart[p] .. polyStart[p + 1]); neighbours[k] is the polygon across the edge
  // from corner k to the next one (kNone: a wall). Its height triangles are
  // tris[3 * triStart[p] .. 3 * triStart[p + 1]), indices into vertices.
  struct Data {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> polyStart{0};
    std::vector<uint32_t> corners;
    std::vector<uint32_t> neighbours;
    std::vector<uint32_t> triStart{0};
    std::vector<uint32_t> tris;
  };

  // Takes `data` after checking it as a file's would be; false with the reason.
  bool Set(Data data, std::string& why);
  const Data& Arrays() const { return d_; }
  bool IsReady() const { return ready_; }
  int PolygonCount() const { return ready_ ? static_cast<int>(d_.polyStart.size() - 1) : 0; }

  // The file's bytes, made for `key`; Read takes them back, refusing (with the reason) a file
  // that is short, of another version, made for another key, or whose counts or indices do
  // not hold.
  std::vector<unsigned char> Write(uint64_t key) const;
  bool Read(const unsigned char* bytes, size_t size, uint64_t key, std::string& why);

  // The key of a level's triangles and build settings (a baked file is named after it).
  static uint64_t Key(const TriangleMesh& geometry, const NavBuildSettings& settings);
  static std::string FileName(uint64_t key);

  // The point of the surface nearest `p` within `halfExtents` of it, and its polygon.
  bool NearestPoint(Vec3 p, Vec3 halfExtents, Vec3& out, uint32_t* poly = nullptr) const;
  // As NearestPoint, searching ever wider boxes out to about 50 m across, so a point inside
  // an obstacle or off the edge still finds the surface.
  bool Snap(Vec3 p, Vec3& out, uint32_t& poly) const;
  // The polygons from `start` towards the polygon `goal`; when it cannot be reached, to the
  // reachable polygon nearest `goalPoint`, and `partial` says so.
  bool FindPolygons(uint32_t start, Vec3 startPoint, uint32_t goal, Vec3 goalPoint, std::vector<uint32_t>& path,
                    bool& partial) const;
  // The corners of the taut path from `from` to `to` through `path`, both ends included; at
  // most `most` corners (the last one then short of `to`).
  void Corners(Vec3 from, Vec3 to, const std::vector<uint32_t>& path, std::vector<Vec3>& out,
               size_t most = ~size_t{0}) const;
  // Whole searches: the corners from `from` to `to`, ending at the reachable point nearest
  // `to` when it cannot be reached.
  bool FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, bool* partial = nullptr) const;

  // Moves from `from` on polygon `poly` towards `to` over the surface: across shared edges,
  // sliding along a wall it meets. Returns the point reached (at the surface's height) and
  // sets `poly` to its polygon.
  Vec3 MoveAlong(uint32_t& poly, Vec3 from, Vec3 to) const;
  // The point of polygon `poly` nearest `p` (on its surface).
  Vec3 ClosestOnPolygon(uint32_t poly, Vec3 p) const;
  float HeightAt(uint32_t poly, float x, float z) const;
  bool AreNeighbours(uint32_t a, uint32_t b) const;

 private:
  struct Box {
    Vec3 lo, hi;
  };
  void Index();
  bool Inside(uint32_t poly, float x, float z) const;
  // The polygon under `p` whose surface there is nearest the height `y` (within a step up or
  // down), or kNone.
  uint32_t Locate(Vec3 p, float y) const;
  Vec3 Corner(uint32_t poly, uint32_t k) const;
  uint32_t CornerCount(uint32_t poly) const { return d_.polyStart[poly + 1] - d_.polyStart[poly]; }
  // The shared edge from `a` to its neighbour `b`, as seen walking from a to b.
  bool Portal(uint32_t a, uint32_t b, Vec3& left, Vec3& right) const;

  Data d_;
  bool ready_ = false;
  std::vector<Box> boxes_;
  std::vector<signed char> winding_;  // +1: corners run anticlockwise seen from above
  // A grid over the surface (x and z) listing the polygons each cell overlaps.
  Vec3 gridLo_{};
  float cell_ = 4;
  int gridW_ = 0, gridH_ = 0;
  std::vector<uint32_t> cellStart_, cellPolys_;
  // Scratch of one search, filled and read within a call.
  struct Node {
    float g = 0;
    uint32_t parent = kNone;
    uint32_t stamp = 0;
    bool closed = false;
    Vec3 at{};
  };
  mutable std::vector<Node> nodes_;
  mutable std::vector<std::pair<float, uint32_t>> open_;
  mutable std::vector<uint32_t> seen_;
  mutable uint32_t stamp_ = 0;
  mutable std::vector<uint32_t> path_;
  mutable std::vector<Vec3> left_, right_;
};

}  // namespace outpost
