/*
 * Checks, stores, indexes and searches a surface of convex polygons. Arrays come in through Set,
 * directly or by way of Read; Set checks them and then calls Index, which works out boxes,
 * windings and the x,z grid that the searches rely on. FindPath snaps both ends to the surface,
 * runs A* from polygon to polygon and pulls the result taut into corners, while MoveAlong carries
 * a point over the polygons step by step. The const searches share mutable scratch (stamps, nodes,
 * heap, path and portal lists), so two threads must not search one object at the same time.
 */
#include "platform/nav/NavPolyMesh.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/core/Fnv.h"
#include "platform/nav/NavMesh.h"

namespace outpost {

static_assert(std::endian::native == std::endian::little, "the file's arrays are stored as they lie in memory");

namespace {

// Bump when the file's layout or what the native build puts in it changes: it is part of
// the key, so old files are not found.
constexpr uint32_t kFormatVersion = 1;
constexpr char kMagic[8] = {'O', 'U', 'T', 'P', 'O', 'L', 'Y', '\n'};
// Bounds on what one level's surface holds (a town level has a few thousand polygons).
constexpr uint32_t kMaxVertices = 1u << 21, kMaxPolygons = 1u << 20, kMaxCornerCount = 1u << 22,
                   kMaxTriangles = 1u << 22;
// Also bounds the grid: a surface 2e6 m wide needs ten doublings of the 4 m cell, to 4096 m,
// before a side fits kMaxGridSide.
constexpr float kMaxCoordinate = 1e6f;  // metres
constexpr int kMaxGridSide = 512;       // cells

// Write and Read copy this struct as raw bytes, so the order and size of its fields are the file
// format itself.
struct Header {
  char magic[8];
  uint32_t version;     // kFormatVersion
  uint32_t headerSize;  // sizeof(Header)
  uint64_t key;         // NavPolyMesh::Key of the level's triangles and settings
  uint32_t vertices, polygons, corners, triangles;
  uint64_t payload;  // bytes after the header: the rest of the file
  uint32_t checksum;  // of those bytes
  // Brings the size to a multiple of 8, so no tail padding of unset bytes gets into the file.
  uint32_t unused;    // 0
};
// 8 + 4 + 4 + 8 + 16 + 8 + 4 + 4 bytes.
static_assert(sizeof(Header) == 56, "the header has no padding");


uint32_t Checksum(const unsigned char* data, size_t n) {
  Fnv f;
  f.Bytes(data, n);
  return f.Folded();
}

// In the order Write stores them: vertices, polyStart, corners with neighbours, triStart,
// triangles. The two start tables have one entry more than there are polygons. A single square (4
// vertices, 1 polygon, 4 corners, 2 triangles) takes 48 + 8 + 32 + 8 + 24 = 120 bytes.
uint64_t PayloadSize(uint64_t v, uint64_t p, uint64_t c, uint64_t t) {
  return 12 * v + 4 * (p + 1) + 8 * c + 4 * (p + 1) + 12 * t;
}

// Twice the signed area of a, b, c seen from above (x, z): positive when c lies to the left
// of a -> b.
float Cross2(Vec3 a, Vec3 b, Vec3 c) { return (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z); }
// Compares squared ground distance, so two points within 1e-6 m of each other match whatever their
// heights.
bool Near(Vec3 a, Vec3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz < 1e-12f;
}

}  // namespace

uint64_t NavPolyMesh::Key(const TriangleMesh& g, const NavBuildSettings& s) {
  Fnv f;
  f.Value(kFormatVersion);
  // Hashed value by value in a fixed order; reordering or adding one changes the key for the same
  // level.
  for (float v : {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb, s.agentMaxSlope,
                  s.regionMinSize, s.regionMergeSize, s.edgeMaxLength, s.edgeMaxError, s.detailSampleDistance,
                  s.detailSampleMaxError})
    f.Value(v);
  f.Value(s.vertsPerPoly);
  const uint64_t nv = g.vertices.size(), ni = g.indices.size();
  // The counts go in ahead of the arrays, so the same bytes split differently between vertices and
  // indices do not hash as the same input.
  f.Value(nv);
  f.Value(ni);
  if (nv) f.Bytes(g.vertices.data(), nv * sizeof(Vec3));
  if (ni) f.Bytes(g.indices.data(), ni * sizeof(uint32_t));
  return f.h;
}

std::string NavPolyMesh::FileName(uint64_t key) {
  // 16 hex digits, the 8 characters of the extension and the terminator make 25 bytes.
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.navpoly", static_cast<unsigned long long>(key));
  return name;
}

// Refusal leaves the old arrays in d_ but the object not ready, so NearestPoint, FindPath and
// FindPolygons return false until a later Set succeeds. The order of the checks matters: each
// relies on bounds that earlier ones have settled.
bool NavPolyMesh::Set(Data d, std::string& why) {
  ready_ = false;
  const size_t nv = d.vertices.size(), nc = d.corners.size();
  // Comes before np is computed: with an empty table, size() - 1 would wrap to a huge count.
  if (d.polyStart.size() < 2) return why = "it holds no polygon", false;
  const size_t np = d.polyStart.size() - 1;
  if (nv > kMaxVertices || np > kMaxPolygons || nc > kMaxCornerCount || d.tris.size() / 3 > kMaxTriangles)
    return why = "it holds more than one level's surface", false;
  for (Vec3 v : d.vertices)
    if (!IsFinite(v) || std::fabs(v.x) > kMaxCoordinate || std::fabs(v.y) > kMaxCoordinate ||
        std::fabs(v.z) > kMaxCoordinate)
      return why = "a vertex is not a finite position", false;
  // The table has to start at 0 and end at the corner count, so that the polygons together cover
  // the corner arrays exactly.
  if (d.polyStart[0] != 0 || d.polyStart[np] != nc || d.neighbours.size() != nc)
    return why = "its polygon table does not match its corners", false;
  // The whole table first: each polygon's corners lie within the corner arrays before any
  // of them is read.
  for (size_t p = 0; p < np; ++p)
    if (d.polyStart[p + 1] < d.polyStart[p] || d.polyStart[p + 1] - d.polyStart[p] < 3 ||
        d.polyStart[p + 1] - d.polyStart[p] > static_cast<uint32_t>(kMaxCorners) || d.polyStart[p + 1] > nc) {
      char text[96];
      std::snprintf(text, sizeof text, "polygon %zu has a corner count out of range", p);
      return why = text, false;
    }
  for (size_t p = 0; p < np; ++p) {
    for (uint32_t k = d.polyStart[p]; k < d.polyStart[p + 1]; ++k) {
      if (d.corners[k] >= nv) return why = "a corner points past the vertices", false;
      // A polygon may not be its own neighbour. Links are followed without further tests by the
      // searches, so an index past the table must be stopped here.
      if (d.neighbours[k] != kNone && (d.neighbours[k] >= np || d.neighbours[k] == p))
        return why = "a neighbour link points past the polygons", false;
    }
  }
  if (d.triStart.size() != np + 1 || d.triStart[0] != 0 || d.tris.size() % 3 != 0 ||
      d.triStart[np] != d.tris.size() / 3)
    return why = "its height table does not match its triangles", false;
  // With the ends already fixed at 0 and the triangle count, a table that does not fall keeps
  // every range inside tris. An empty range is accepted; HeightAt then uses the corners.
  for (size_t p = 0; p < np; ++p)
    if (d.triStart[p + 1] < d.triStart[p]) return why = "its height table runs backwards", false;
  for (uint32_t i : d.tris)
    if (i >= nv) return why = "a height triangle points past the vertices", false;
  d_ = std::move(d);
  // Needs the checked arrays in d_, and must finish before ready_ lets the searches in.
  Index();
  ready_ = true;
  return true;
}

// Rebuilds everything derived from d_: boxes and windings first, then a grid sized to the whole
// surface, then the list of polygons in each cell, and last the search scratch.
void NavPolyMesh::Index() {
  const uint32_t np = static_cast<uint32_t>(d_.polyStart.size() - 1);
  boxes_.assign(np, {});
  winding_.assign(np, 1);
  Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (uint32_t p = 0; p < np; ++p) {
    Box b{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
    auto grow = [&](Vec3 v) {
      b.lo = {std::min(b.lo.x, v.x), std::min(b.lo.y, v.y), std::min(b.lo.z, v.z)};
      b.hi = {std::max(b.hi.x, v.x), std::max(b.hi.y, v.y), std::max(b.hi.z, v.z)};
    };
    float area = 0;
    const uint32_t n = CornerCount(p);
    for (uint32_t k = 0; k < n; ++k) {
      grow(Corner(p, k));
      // A fan of triangles from corner 0 sums to twice the signed area; the first and last terms
      // are zero. The square (0,0), (1,0), (1,1), (0,1) in x,z gives 0 + 1 + 1 + 0 = 2, so its
      // winding is +1.
      area += Cross2(Corner(p, 0), Corner(p, k), Corner(p, (k + 1) % n));
    }
    // Height triangles can rise above or dip below the corners. Without them in the box, the
    // height test in NearestPoint could drop a polygon that is in reach.
    for (uint32_t t = 3 * d_.triStart[p]; t < 3 * d_.triStart[p + 1]; ++t) grow(d_.vertices[d_.tris[t]]);
    winding_[p] = area < 0 ? -1 : 1;
    boxes_[p] = b;
    lo = {std::min(lo.x, b.lo.x), 0, std::min(lo.z, b.lo.z)};
    hi = {std::max(hi.x, b.hi.x), 0, std::max(hi.z, b.hi.z)};
  }
  gridLo_ = lo;
  // Starts at 4 m and doubles until both sides fit. A surface 3000 m wide gives 750 cells at 4 m,
  // too many, then 375 at 8 m, so gridW_ becomes 376.
  cell_ = 4;
  while ((hi.x - lo.x) / cell_ >= kMaxGridSide || (hi.z - lo.z) / cell_ >= kMaxGridSide) cell_ *= 2;
  gridW_ = static_cast<int>((hi.x - lo.x) / cell_) + 1;
  gridH_ = static_cast<int>((hi.z - lo.z) / cell_) + 1;
  // One entry more than there are cells, so the end of the last cell's list can be read as
  // cellStart_[c + 1].
  cellStart_.assign(static_cast<size_t>(gridW_) * gridH_ + 1, 0);
  auto cells = [&](const Box& b, auto&& each) {
    // The clamp keeps a box that touches the far rim inside the grid when the division rounds up.
    const int x0 = std::clamp(static_cast<int>((b.lo.x - lo.x) / cell_), 0, gridW_ - 1);
    const int x1 = std::clamp(static_cast<int>((b.hi.x - lo.x) / cell_), 0, gridW_ - 1);
    const int z0 = std::clamp(static_cast<int>((b.lo.z - lo.z) / cell_), 0, gridH_ - 1);
    const int z1 = std::clamp(static_cast<int>((b.hi.z - lo.z) / cell_), 0, gridH_ - 1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) each(static_cast<size_t>(z) * gridW_ + x);
  };
  // A counting sort in two passes over the same boxes. Counts go one place to the right, so the
  // running sum turns them into start offsets: cells holding 2, 0 and 1 polygons give 0, 2, 0, 1
  // and then 0, 2, 2, 3.
  for (uint32_t p = 0; p < np; ++p) cells(boxes_[p], [&](size_t c) { ++cellStart_[c + 1]; });
  for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  cellPolys_.assign(cellStart_.back(), 0);
  // A copy of the starts serves as write cursors, leaving cellStart_ intact for the searches.
  std::vector<uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (uint32_t p = 0; p < np; ++p) cells(boxes_[p], [&](size_t c) { cellPolys_[fill[c]++] = p; });
  nodes_.assign(np, {});
  // Both searches raise stamp_ before using it, so a zero here means not yet seen.
  seen_.assign(np, 0);
  stamp_ = 0;
}

std::vector<unsigned char> NavPolyMesh::Write(uint64_t key) const {
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.version = kFormatVersion;
  h.headerSize = sizeof h;
  h.key = key;
  h.vertices = static_cast<uint32_t>(d_.vertices.size());
  h.polygons = static_cast<uint32_t>(d_.polyStart.size() - 1);
  h.corners = static_cast<uint32_t>(d_.corners.size());
  h.triangles = static_cast<uint32_t>(d_.tris.size() / 3);
  h.payload = PayloadSize(h.vertices, h.polygons, h.corners, h.triangles);
  std::vector<unsigned char> out(sizeof h + h.payload);
  unsigned char* at = out.data() + sizeof h;
  // Copies one array and moves the write position past it. The order of the calls below must match
  // the take calls in Read and the sum in PayloadSize.
  auto put = [&](const auto& array) {
    const size_t n = array.size() * sizeof(array[0]);
    if (n) std::memcpy(at, array.data(), n);
    at += n;
  };
  put(d_.vertices);
  put(d_.polyStart);
  put(d_.corners);
  put(d_.neighbours);
  put(d_.triStart);
  put(d_.tris);
  // Taken once the payload is in place; the header is copied last because it carries this value.
  h.checksum = Checksum(out.data() + sizeof h, h.payload);
  std::memcpy(out.data(), &h, sizeof h);
  return out;
}

// Checks run from cheap to costly, and each protects the next: header length, mark, version, key,
// counts, total length, checksum. Set then tests the indices, which a matching checksum does not
// vouch for.
bool NavPolyMesh::Read(const unsigned char* bytes, size_t size, uint64_t key, std::string& why) {
  ready_ = false;
  Header h{};
  if (!bytes || size < sizeof h) return why = "shorter than its header", false;
  // Copied out rather than read in place, as the caller's bytes need not be aligned for a Header.
  std::memcpy(&h, bytes, sizeof h);
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) return why = "not a walkable surface file", false;
  if (h.version != kFormatVersion || h.headerSize != sizeof h) return why = "a surface file of another version", false;
  if (h.key != key) return why = "made for other geometry", false;
  if (h.vertices > kMaxVertices || h.polygons == 0 || h.polygons > kMaxPolygons || h.corners > kMaxCornerCount ||
      h.triangles > kMaxTriangles)
    return why = "its counts are out of range", false;
  // Must pass before the checksum and the copies below, which read as many bytes as the header
  // claims.
  if (h.payload != size - sizeof h || h.payload != PayloadSize(h.vertices, h.polygons, h.corners, h.triangles))
    return why = "its length does not match its header", false;
  const unsigned char* at = bytes + sizeof h;
  if (Checksum(at, h.payload) != h.checksum) return why = "damaged (checksum)", false;
  Data d;
  auto take = [&](auto& array, size_t n) {
    array.resize(n);
    if (n) std::memcpy(array.data(), at, n * sizeof(array[0]));
    at += n * sizeof(array[0]);
  };
  take(d.vertices, h.vertices);
  take(d.polyStart, h.polygons + 1);
  take(d.corners, h.corners);
  take(d.neighbours, h.corners);
  take(d.triStart, h.polygons + 1);
  take(d.tris, 3 * static_cast<size_t>(h.triangles));
  return Set(std::move(d), why);
}

Vec3 NavPolyMesh::Corner(uint32_t poly, uint32_t k) const { return d_.vertices[d_.corners[d_.polyStart[poly] + k]]; }

// A point is inside a convex polygon when it lies on the inner side of every edge; the winding
// factor makes that side positive for either corner order. Points on the rim count as inside, so
// neighbours overlap slightly along a shared edge.
bool NavPolyMesh::Inside(uint32_t poly, float x, float z) const {
  const Vec3 p{x, 0, z};
  const uint32_t n = CornerCount(poly);
  const float w = winding_[poly];
  for (uint32_t k = 0; k < n; ++k) {
    const Vec3 a = Corner(poly, k), b = Corner(poly, (k + 1) % n);
    // Cross2 grows with the edge's length, so the tolerance does too. For a 2 m edge along x the
    // limit is -2e-4, which is 0.1 mm outside; on a diagonal edge it is about 0.14 mm.
    const float edge = std::fabs(b.x - a.x) + std::fabs(b.z - a.z);
    if (w * Cross2(a, b, p) < -1e-4f * edge) return false;
  }
  return true;
}

float NavPolyMesh::HeightAt(uint32_t poly, float x, float z) const {
  // The height triangle under the point; failing that (a point on the rim), the one it is
  // least outside of, its weights clamped.
  float bestOut = -1e30f, bestY = 0;
  bool any = false;
  for (uint32_t t = d_.triStart[poly]; t < d_.triStart[poly + 1]; ++t) {
    const Vec3 a = d_.vertices[d_.tris[3 * t]], b = d_.vertices[d_.tris[3 * t + 1]],
               c = d_.vertices[d_.tris[3 * t + 2]];
    const float area = Cross2(a, b, c);
    // A triangle that is a mere line from above has no usable weights, and dividing by its area
    // would blow up.
    if (std::fabs(area) < 1e-9f) continue;
    const Vec3 p{x, 0, z};
    // Weights of a, b and c, which add up to 1. Dividing by the signed area makes them positive
    // inside for either winding.
    float u = Cross2(b, c, p) / area, v = Cross2(c, a, p) / area, w = Cross2(a, b, p) / area;
    const float out = std::min({u, v, w});
    if (out >= -1e-5f) return u * a.y + v * b.y + w * c.y;
    if (out > bestOut) {
      bestOut = out;
      // Dropping negative weights leaves a sum of at least about 1, so the division is sound.
      // Weights -0.2, 0.7, 0.5 become 0, 0.7, 0.5 and are divided by 1.2.
      u = std::max(u, 0.0f), v = std::max(v, 0.0f), w = std::max(w, 0.0f);
      bestY = (u * a.y + v * b.y + w * c.y) / (u + v + w);
      any = true;
    }
  }
  if (any) return bestY;
  // No usable height triangle: the mean of the corner heights stands in.
  float sum = 0;
  const uint32_t n = CornerCount(poly);
  for (uint32_t k = 0; k < n; ++k) sum += Corner(poly, k).y;
  return sum / static_cast<float>(n);
}

// Nearest is judged on the ground, ignoring height. Outside the polygon the result lies on its
// rim, with the height interpolated between the edge's two corners rather than taken from the
// height triangles.
Vec3 NavPolyMesh::ClosestOnPolygon(uint32_t poly, Vec3 p) const {
  if (Inside(poly, p.x, p.z)) return {p.x, HeightAt(poly, p.x, p.z), p.z};
  Vec3 best{};
  float bestD = 1e30f;
  const uint32_t n = CornerCount(poly);
  for (uint32_t k = 0; k < n; ++k) {
    const Vec3 a = Corner(poly, k), b = Corner(poly, (k + 1) % n);
    const float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
    // Projects p onto the edge and clamps to its ends; an edge of no length uses its first corner.
    // For an edge from (0,0) to (4,0) and p at (1,-2), t = 4 / 16 = 0.25.
    const float t = len2 > 0 ? Clamp01(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2) : 0;
    const Vec3 q = Lerp(a, b, t);
    const float d = (q.x - p.x) * (q.x - p.x) + (q.z - p.z) * (q.z - p.z);
    if (d < bestD) bestD = d, best = q;
  }
  return best;
}

// The box picks the candidates through the grid; among them the smallest 3D distance wins, height
// included, and the first one found wins a tie. When nothing is found, `out` and `polyOut` are
// left as they were.
bool NavPolyMesh::NearestPoint(Vec3 p, Vec3 half, Vec3& out, uint32_t* polyOut) const {
  if (!ready_ || !IsFinite(p) || !IsFinite(half)) return false;
  // Raising the stamp unmarks all polygons at once. When the counter wraps to 0, old marks could
  // match again, so they are cleared and counting restarts at 1.
  if (++stamp_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    stamp_ = 1;
  }
  const Vec3 lo = p - half, hi = p + half;
  const int x0 = std::clamp(static_cast<int>(std::floor((lo.x - gridLo_.x) / cell_)), 0, gridW_ - 1);
  const int x1 = std::clamp(static_cast<int>(std::floor((hi.x - gridLo_.x) / cell_)), 0, gridW_ - 1);
  const int z0 = std::clamp(static_cast<int>(std::floor((lo.z - gridLo_.z) / cell_)), 0, gridH_ - 1);
  const int z1 = std::clamp(static_cast<int>(std::floor((hi.z - gridLo_.z) / cell_)), 0, gridH_ - 1);
  float bestD = 1e30f;
  uint32_t best = kNone;
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      const size_t c = static_cast<size_t>(z) * gridW_ + x;
      for (uint32_t i = cellStart_[c]; i < cellStart_[c + 1]; ++i) {
        const uint32_t poly = cellPolys_[i];
        // A polygon is listed in each cell its box overlaps; it is measured once.
        if (seen_[poly] == stamp_) continue;
        seen_[poly] = stamp_;
        const Box& b = boxes_[poly];
        if (b.hi.x < lo.x || b.lo.x > hi.x || b.hi.y < lo.y || b.lo.y > hi.y || b.hi.z < lo.z || b.lo.z > hi.z)
          continue;
        const Vec3 q = ClosestOnPolygon(poly, p);
        const float d = Dot(q - p, q - p);
        if (d < bestD) bestD = d, best = poly, out = q;
      }
    }
  if (best == kNone) return false;
  if (polyOut) *polyOut = best;
  return true;
}

bool NavPolyMesh::Snap(Vec3 p, Vec3& out, uint32_t& poly) const {
  // Half-widths in metres, with twice as much up and down. Stopping at the first box that yields a
  // point keeps the common case cheap, with the wide boxes left for points far from the surface.
  for (float r : {1.0f, 4.0f, 12.0f, 25.0f})
    if (NearestPoint(p, {r, 2 * r, r}, out, &poly)) return true;
  return false;
}

// Looks at a's own links, so it answers whether one can step from a to b. Both must be valid
// polygon numbers.
bool NavPolyMesh::AreNeighbours(uint32_t a, uint32_t b) const {
  for (uint32_t k = d_.polyStart[a]; k < d_.polyStart[a + 1]; ++k)
    if (d_.neighbours[k] == b) return true;
  return false;
}

// Uses the first edge of a linked to b and returns false when there is none. Corners depends on
// left and right being consistent from portal to portal.
bool NavPolyMesh::Portal(uint32_t a, uint32_t b, Vec3& left, Vec3& right) const {
  const uint32_t n = CornerCount(a);
  for (uint32_t k = 0; k < n; ++k) {
    if (d_.neighbours[d_.polyStart[a] + k] != b) continue;
    const Vec3 c0 = Corner(a, k), c1 = Corner(a, (k + 1) % n);
    // Leaving an anticlockwise polygon across an edge, the edge's second corner is on the left.
    left = winding_[a] > 0 ? c1 : c0;
    right = winding_[a] > 0 ? c0 : c1;
    return true;
  }
  return false;
}

// A* in which a node is a polygon and its position is the midpoint of the edge it was entered by.
// Failing to reach the goal still returns true, with `partial` set; false means a polygon number
// out of range, or a surface that is not ready.
bool NavPolyMesh::FindPolygons(uint32_t start, Vec3 startPoint, uint32_t goal, Vec3 goalPoint,
                               std::vector<uint32_t>& path, bool& partial) const {
  path.clear();
  partial = false;
  const uint32_t np = static_cast<uint32_t>(PolygonCount());
  if (start >= np || goal >= np) return false;
  if (start == goal) {
    path.push_back(start);
    return true;
  }
  if (++stamp_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    stamp_ = 1;
  }
  // Nodes carry the search's stamp in `seen_`; a node not stamped in this search is new.
  auto node = [&](uint32_t p) -> Node& {
    Node& n = nodes_[p];
    if (seen_[p] != stamp_) {
      seen_[p] = stamp_;
      n = Node{};
      n.g = 1e30f;
    }
    return n;
  };
  open_.clear();
  // The standard heap puts the largest on top; this order turns it round so the smallest estimate
  // comes out first.
  const auto later = std::greater<>{};
  Node& s = node(start);
  s.g = 0;
  s.at = startPoint;
  open_.push_back({Distance(startPoint, goalPoint), start});
  uint32_t best = start;
  float bestH = Distance(startPoint, goalPoint);
  bool found = false;
  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), later);
    const uint32_t cur = open_.back().second;
    open_.pop_back();
    Node& c = node(cur);
    // A cheaper route pushes a second entry instead of changing the first, so outdated entries for
    // a finished polygon surface here and are dropped.
    if (c.closed) continue;
    c.closed = true;
    if (cur == goal) {
      found = true;
      break;
    }
    const uint32_t n = CornerCount(cur);
    for (uint32_t k = 0; k < n; ++k) {
      const uint32_t nb = d_.neighbours[d_.polyStart[cur] + k];
      if (nb == kNone) continue;
      const Vec3 mid = (Corner(cur, k) + Corner(cur, (k + 1) % n)) * 0.5f;
      float g = nodes_[cur].g + Distance(nodes_[cur].at, mid);
      // The cost of entering the goal includes the walk to the goal point, so two edges into it
      // are compared by the whole distance.
      if (nb == goal) g += Distance(mid, goalPoint);
      Node& m = node(nb);
      if (m.closed || g >= m.g) continue;
      m.g = g;
      m.parent = cur;
      m.at = mid;
      const float h = Distance(mid, goalPoint);
      // Remembers the reached polygon whose entry midpoint is closest to the goal, as the end of a
      // partial path.
      if (h < bestH) bestH = h, best = nb;
      open_.push_back({g + h, nb});
      std::push_heap(open_.begin(), open_.end(), later);
    }
  }
  partial = !found;
  // Parents are closed nodes, which are not changed again, so the chain runs back to the start,
  // whose parent is kNone. It comes out backwards and is reversed below.
  for (uint32_t p = found ? goal : best; p != kNone; p = nodes_[p].parent) path.push_back(p);
  std::reverse(path.begin(), path.end());
  return true;
}

// Keeps a funnel from the last fixed corner (`apex`) to a left and a right point, narrowing it
// portal by portal. When one side crosses the other, the path must bend round the crossed side's
// point, which becomes the next apex. From (0,0) through a portal with left (2,1) and right (2,-2)
// to (3,4), the end lies left of the left side, so the result is (0,0), (2,1), (3,4).
void NavPolyMesh::Corners(Vec3 from, Vec3 to, const std::vector<uint32_t>& path, std::vector<Vec3>& out,
                          size_t most) const {
  out.clear();
  if (most == 0) return;
  out.push_back(from);
  // The portals: the start as a point, each shared edge, the end as a point.
  left_.assign(1, from);
  right_.assign(1, from);
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    Vec3 l, r;
    // Consecutive polygons that share no edge end the portals here, and the end point follows
    // directly.
    if (!Portal(path[i], path[i + 1], l, r)) break;
    left_.push_back(l);
    right_.push_back(r);
  }
  left_.push_back(to);
  right_.push_back(to);
  auto add = [&](Vec3 v) {
    // Several portals can share one vertex; dropping repeats avoids legs of no length.
    if (!Near(v, out.back())) out.push_back(v);
  };
  Vec3 apex = from, l = from, r = from;
  size_t apexAt = 0, leftAt = 0, rightAt = 0;
  const size_t m = left_.size();
  for (size_t i = 1; i < m && out.size() < most; ++i) {
    const Vec3 nl = left_[i], nr = right_[i];
    // The right side narrows when the new right point is left of apex -> right.
    if (Cross2(apex, r, nr) >= 0) {
      // A side still at the apex has no direction yet, so it takes the new point outright.
      if (Near(apex, r) || Cross2(apex, l, nr) < 0) {
        r = nr;
        rightAt = i;
      } else {  // it crossed the left side: the left point is a corner
        add(l);
        apex = l;
        apexAt = leftAt;
        r = l = apex;
        rightAt = leftAt = apexAt;
        // Scanning resumes at the portal after the new apex, since those beyond it were judged
        // from the old one. The crossed side was set later than the old apex, so each restart
        // moves forward and the loop ends.
        i = apexAt;
        continue;
      }
    }
    // The mirror image for the left side: it narrows when the new point is to its right, and
    // crossing the right side makes the right point a corner.
    if (Cross2(apex, l, nl) <= 0) {
      if (Near(apex, l) || Cross2(apex, r, nl) > 0) {
        l = nl;
        leftAt = i;
      } else {
        add(r);
        apex = r;
        apexAt = rightAt;
        r = l = apex;
        rightAt = leftAt = apexAt;
        i = apexAt;
        continue;
      }
    }
  }
  if (out.size() < most) add(to);
  if (out.size() == 1) out.push_back(to);  // start and end at one spot: still two corners
}

// The corners start and end at the snapped points, not at `from` and `to` themselves. Returns
// false when either end has no surface within Snap's reach.
bool NavPolyMesh::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, bool* partial) const {
  corners.clear();
  if (partial) *partial = false;
  uint32_t start = kNone, goal = kNone;
  Vec3 a, b;
  if (!ready_ || !Snap(from, a, start) || !Snap(to, b, goal)) return false;
  bool isPartial = false;
  if (!FindPolygons(start, a, goal, b, path_, isPartial) || path_.empty()) return false;
  // Must come before Corners: the path stops short of the goal's polygon, so the end moves to the
  // nearest point of the last polygon reached.
  if (isPartial) b = ClosestOnPolygon(path_.back(), b);
  if (partial) *partial = isPartial;
  Corners(a, b, path_, corners);
  return !corners.empty();
}

// One cell is enough, because a polygon is listed in each cell its box overlaps. The height test
// separates floors that lie above one another.
uint32_t NavPolyMesh::Locate(Vec3 p, float y) const {
  const int x = std::clamp(static_cast<int>(std::floor((p.x - gridLo_.x) / cell_)), 0, gridW_ - 1);
  const int z = std::clamp(static_cast<int>(std::floor((p.z - gridLo_.z) / cell_)), 0, gridH_ - 1);
  const size_t c = static_cast<size_t>(z) * gridW_ + x;
  uint32_t best = kNone;
  // Starting at the limit makes it the cutoff as well: a surface exactly 0.6 m away still counts,
  // one further off does not.
  float bestDy = kStepHeight;
  for (uint32_t i = cellStart_[c]; i < cellStart_[c + 1]; ++i) {
    const uint32_t poly = cellPolys_[i];
    const Box& b = boxes_[poly];
    if (p.x < b.lo.x || p.x > b.hi.x || p.z < b.lo.z || p.z > b.hi.z || !Inside(poly, p.x, p.z)) continue;
    const float dy = std::fabs(HeightAt(poly, p.x, p.z) - y);
    if (dy <= bestDy) bestDy = dy, best = poly;
  }
  return best;
}

// `poly` must be a valid polygon of a ready surface; it is used as an index without a test.
Vec3 NavPolyMesh::MoveAlong(uint32_t& poly, Vec3 from, Vec3 to) const {
  if (Inside(poly, to.x, to.z)) return {to.x, HeightAt(poly, to.x, to.z), to.z};
  // A short step lands on the surface under its end, near the height it left from: walking
  // edge to edge cannot tell which polygon lies beyond a corner several of them share (an
  // agent that walked to a corner of its path stands on one). Short: walls keep the surface
  // an agent's radius away on both sides, so no step this long reaches across one.
  if (std::hypot(to.x - from.x, to.z - from.z) <= kShortStep) {
    const uint32_t under = Locate(to, from.y);
    if (under != kNone) {
      poly = under;
      return {to.x, HeightAt(under, to.x, to.z), to.z};
    }
  }
  Vec3 cur = from, target = to;
  // Each pass ends the move, crosses one edge or bends the target to a wall; the limit stops
  // rounding from bouncing the point between polygons for ever.
  for (int step = 0; step < 64; ++step) {
    if (Inside(poly, target.x, target.z)) return {target.x, HeightAt(poly, target.x, target.z), target.z};
    // The edge the segment leaves through: of the edges the target is beyond, the one
    // crossed first.
    const uint32_t n = CornerCount(poly);
    const float w = winding_[poly];
    float firstT = 2;
    uint32_t edge = kNone;
    bool openFirst = false;
    for (uint32_t k = 0; k < n; ++k) {
      const Vec3 a = Corner(poly, k), b = Corner(poly, (k + 1) % n);
      const float st = w * Cross2(a, b, target);
      if (st >= 0) continue;
      // Rounding at the last crossing can leave `cur` a hair outside; clamping keeps the fraction
      // from going negative.
      const float sc = std::max(0.0f, w * Cross2(a, b, cur));
      // The share of the segment walked before it meets the edge's line: 3 inside and 1 beyond
      // gives 3 / (3 + 1) = 0.75. It stays below the starting firstT of 2.
      const float t = sc / (sc - st);
      // Leaving through a corner (an agent that walked to a corner of its path stands on
      // one): of the two edges there, the shared one, so a wall does not hold it.
      const bool open = d_.neighbours[d_.polyStart[poly] + k] != kNone;
      if (t < firstT - 1e-4f || (t < firstT + 1e-4f && open && !openFirst)) firstT = std::min(t, firstT), edge = k, openFirst = open;
    }
    if (edge == kNone) break;
    const Vec3 a = Corner(poly, edge), b = Corner(poly, (edge + 1) % n);
    const uint32_t next = d_.neighbours[d_.polyStart[poly] + edge];
    const Vec3 crossing = Lerp(cur, target, firstT);
    if (next != kNone) {
      poly = next;
      // The target stays as it is; the next pass tests the rest of the segment against the
      // neighbour's edges.
      cur = crossing;
      continue;
    }
    // A wall: slide along it, to the target's foot on the edge.
    const float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
    // The foot is clamped to the edge, so a slide stops at the wall's end. With a wall from (0,0)
    // to (4,0) and the target at (3,-1), t = 12 / 16 = 0.75 and the foot is (3,0).
    const float t = len2 > 0 ? Clamp01(((target.x - a.x) * dx + (target.z - a.z) * dz) / len2) : 0;
    cur = crossing;
    const Vec3 foot = Lerp(a, b, t);
    // The target already lies on the wall, so another pass would gain nothing.
    if (Near(foot, target)) break;
    target = foot;
  }
  // Whatever ended the loop, the result is brought onto `poly`, so point and polygon agree.
  return ClosestOnPolygon(poly, target);
}

}  // namespace outpost
