/*
 * Turns a triangle mesh into Detour navigation data, or takes that data back from a cache file,
 * and answers nearest-point and path queries on it. Build checks its input, hashes geometry and
 * settings into a key and tries the cache file named by that key; failing that, it runs the Recast
 * steps in a fixed order and stores the result. Both routes end in Adopt, which fills the mesh and
 * query held by Impl. Until that succeeds the query is null and lookups return false. FindPath is
 * const yet writes to a scratch buffer in Impl, so calls on one mesh must not overlap.
 */
#include "platform/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/Fnv.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshDetail.h"
#include "platform/nav/NavTileCheck.h"

namespace outpost {

namespace {

// Bump when the navigation data or the build pipeline changes, so old cache files are not
// used (it is part of the cache key, so their names change too).
constexpr uint32_t kCacheVersion = 2;
// A cache file starts with a header of its own: this mark (the line ending catches a file
// mangled as text), the header's version and size, then the data's size, key and checksum.
constexpr char kMagic[8] = {'O', 'U', 'T', 'N', 'A', 'V', '\r', '\n'};
// Covers the layout of CacheHeader alone: LoadCached refuses a file with another value.
// kCacheVersion covers the data behind the header and works through the key instead.
constexpr uint32_t kHeaderVersion = 2;
// 268,435,456 bytes, which still fits an int, so the casts of dataSize in LoadCached cannot
// overflow.
constexpr uint64_t kMaxCacheData = 256u << 20;  // bytes; a level's mesh is well under 10 MiB
// Cells of one mesh's height field: the memory and time of a build grow with them (a flat
// 400 x 4001 m floor at 0.2 m is 40 million cells, 3 GB and 8 s). Four million covers a
// 400 m square level at the default 0.2 m cell size with room to spare.
constexpr int64_t kMaxCells = 4 * 1024 * 1024;
// Detour keeps vertex positions as 16-bit cell numbers.
constexpr int kMaxCellsAcross = 65535;
// A route over more polygons is cut to its first 512; its last polygon is then not the goal's, so
// FindPath reports it as partial.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 512;
constexpr uint16_t kWalkFlag = 1;  // rcBuildPolyMesh leaves flags 0, which the default filter refuses


// StoreCache and LoadCached must agree on this: after a change here, files already stored fail the
// comparison and are built anew.
uint32_t Checksum(const unsigned char* data, size_t n) {
  Fnv f;
  f.Bytes(data, n);
  return f.Folded();
}

// Copied to and from the file as raw bytes, so the order and width of the fields are the file
// format. A change to them needs a new kHeaderVersion.
struct CacheHeader {
  char magic[8];
  uint32_t headerVersion;  // kHeaderVersion
  uint32_t headerSize;     // sizeof(CacheHeader); a file with another is refused
  uint64_t key;            // NavMesh::CacheKey of the geometry and settings
  uint64_t dataSize;       // bytes of Detour data after the header: the rest of the file
  uint32_t checksum;       // of those bytes
  uint32_t polygons;       // the data's polygon count, checked against its own header
};
// The fields add up to 8 + 4 + 4 + 8 + 8 + 4 + 4 = 40, with the 64-bit ones at offsets 16 and 24.
// Padding would put indeterminate bytes into the file.
static_assert(sizeof(CacheHeader) == 40, "the cache header has no padding");

// Recast's intermediate products, freed whichever way the build ends.
struct BuildScratch {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* compact = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* poly = nullptr;
  rcPolyMeshDetail* detail = nullptr;
  // Owned here only from dtCreateNavMeshData until Build passes it to Adopt and sets this to null.
  unsigned char* navData = nullptr;
  // After an early return the later members are still null, which the Recast free functions
  // accept. The navigation data came from Detour's allocator and has to go back through dtFree.
  ~BuildScratch() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(poly);
    rcFreePolyMeshDetail(detail);
    if (navData) dtFree(navData);
  }
};

}  // namespace

NavMesh::Impl::Impl() { filter.setIncludeFlags(kWalkFlag); }
NavMesh::Impl::~Impl() { Reset(); }

// The query refers to the mesh, so it is freed first. Nulling both makes a second call harmless
// and turns IsReady false. The settings are left alone, and Build relies on that: it stores them
// before LoadCached, which resets again.
void NavMesh::Impl::Reset() {
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
  query = nullptr;
  mesh = nullptr;
  polygons = 0;
  fromCache = false;
}

// Tries ever larger boxes, so something close by is found with a small search and the wide ones
// run only when that fails. The values are half sizes, doubled in height: a flat floor 3 m below
// the point is outside the first box (2 m down) but inside the second (8 m). On failure onMesh is
// not written.
bool NavMesh::Impl::Snap(Vec3 p, dtPolyRef& ref, Vec3& onMesh) const {
  if (!query || !IsFinite(p)) return false;
  for (float r : {1.0f, 4.0f, 12.0f, 25.0f}) {
    float half[3] = {r, 2 * r, r};
    float point[3];
    // Detour reports success with a zero reference when the box holds no polygon, so the status
    // alone is not enough.
    if (dtStatusSucceed(query->findNearestPoly(&p.x, half, &filter, &ref, point)) && ref) {
      onMesh = ToVec3(point);
      return true;
    }
  }
  return false;
}

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, as unique_ptr needs in order to delete it.
NavMesh::~NavMesh() = default;

// Adopt creates the query last and resets everything if it fails, so a query implies a usable
// mesh.
bool NavMesh::IsReady() const { return impl_->query != nullptr; }
bool NavMesh::LoadedFromCache() const { return impl_->fromCache; }
const NavBuildSettings& NavMesh::Settings() const { return impl_->settings; }
int NavMesh::PolygonCount() const { return impl_->polygons; }

// Any setting that affects the build has to be hashed here, or a file made with its old value
// would be loaded for the new one. Both counts go in before the arrays, so bytes cannot move
// between vertices and indices unnoticed. The raw bytes are hashed in order: the same shape with
// its triangles reordered gets another key.
uint64_t NavMesh::CacheKey(const TriangleMesh& g, const NavBuildSettings& s) {
  Fnv f;
  f.Value(kCacheVersion);
  f.Value(s.cellSize);
  f.Value(s.cellHeight);
  f.Value(s.agentHeight);
  f.Value(s.agentRadius);
  f.Value(s.agentMaxClimb);
  f.Value(s.agentMaxSlope);
  f.Value(s.regionMinSize);
  f.Value(s.regionMergeSize);
  f.Value(s.edgeMaxLength);
  f.Value(s.edgeMaxError);
  f.Value(s.vertsPerPoly);
  f.Value(s.detailSampleDistance);
  f.Value(s.detailSampleMaxError);
  uint64_t nv = g.vertices.size(), ni = g.indices.size();
  f.Value(nv);
  f.Value(ni);
  if (nv) f.Bytes(g.vertices.data(), nv * sizeof(Vec3));
  if (ni) f.Bytes(g.indices.data(), ni * sizeof(uint32_t));
  return f.h;
}

// Sixteen hex digits, eight characters of suffix and the terminator take 25 of the 32 bytes. Key
// 255 gives 00000000000000ff.navmesh.
std::string NavMesh::CacheFile(const std::string& cacheDir, uint64_t key) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.navmesh", static_cast<unsigned long long>(key));
  return (std::filesystem::path(cacheDir) / name).string();
}

namespace {

// Takes `data` (allocated with dtAlloc, `size` bytes, already checked) into a mesh and its
// query object. The mesh owns the data once it has taken it; until then it is freed here.
bool Adopt(NavMesh::Impl& m, unsigned char* data, int size, std::string& error) {
  m.mesh = dtAllocNavMesh();
  if (!m.mesh || dtStatusFailed(m.mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    error = "the navigation data is unreadable";
    m.Reset();
    return false;
  }
  m.query = dtAllocNavMeshQuery();
  // The 4096 is the number of search nodes. A search that uses them up still succeeds, with a path
  // to the closest polygon it reached, which FindPath then reports as partial.
  if (!m.query || dtStatusFailed(m.query->init(m.mesh, 4096))) {
    error = "the navigation query could not start";
    // The mesh owns the data by now, so freeing the mesh frees the data too; a dtFree here would
    // be a second one.
    m.Reset();
    return false;
  }
  return true;
}

}  // namespace

// The file's bytes as a mesh, or false with the reason: a header of another version or
// size, a length that is not the header's, another key, a checksum or tile that does not
// hold. Only data that passed every check reaches Detour.
bool NavMesh::LoadCached(const unsigned char* bytes, size_t size, uint64_t key, std::string& why) {
  Impl& m = *impl_;
  // Whatever mesh was loaded before is dropped even if these bytes are refused below.
  m.Reset();
  CacheHeader h{};
  if (size < sizeof h) {
    why = "shorter than its header";
    return false;
  }
  std::memcpy(&h, bytes, sizeof h);
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.headerVersion != kHeaderVersion ||
      h.headerSize != sizeof h) {
    why = "not a navigation cache file of this version";
    return false;
  }
  if (h.key != key) {
    why = "made for other geometry";
    return false;
  }
  // The first check ensured size is at least the header's, so the subtraction cannot wrap. A file
  // of 1040 bytes must state exactly 1000.
  if (h.dataSize == 0 || h.dataSize > kMaxCacheData || h.dataSize != size - sizeof h) {
    why = "its length does not match its header";
    return false;
  }
  const unsigned char* payload = bytes + sizeof h;
  if (Checksum(payload, static_cast<size_t>(h.dataSize)) != h.checksum) {
    why = "damaged (checksum)";
    return false;
  }
  if (!CheckNavTile(payload, static_cast<size_t>(h.dataSize), why)) return false;
  dtMeshHeader tile;
  std::memcpy(&tile, payload, sizeof tile);
  if (static_cast<uint32_t>(tile.polyCount) != h.polygons) {
    why = "its polygon count does not match its data";
    return false;
  }
  // The caller keeps `bytes`, while the mesh frees its data with Detour's allocator, so it needs a
  // copy made with dtAlloc.
  auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(h.dataSize), DT_ALLOC_PERM));
  if (!data) {
    why = "no memory for it";
    return false;
  }
  std::memcpy(data, payload, static_cast<size_t>(h.dataSize));
  if (!Adopt(m, data, static_cast<int>(h.dataSize), why)) return false;
  m.polygons = tile.polyCount;
  m.fromCache = true;
  return true;
}

namespace {

// A missing file is the ordinary first run and passes silently; a file that exists but is refused
// is logged with the reason. Either way false only means that Build goes on to make the mesh
// itself.
bool LoadCache(NavMesh& mesh, const std::string& file, uint64_t key) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff length = in.tellg();
  in.seekg(0, std::ios::beg);
  std::string why;
  std::vector<unsigned char> bytes;
  // A failed tellg gives -1, which is caught here before it could become a huge size for resize.
  // An empty file passes and is then refused by LoadCached as shorter than its header.
  if (length < 0 || static_cast<uint64_t>(length) > kMaxCacheData + sizeof(CacheHeader)) {
    why = "too large";
  } else {
    bytes.resize(static_cast<size_t>(length));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) why = "unreadable";
  }
  if (why.empty() && mesh.LoadCached(bytes.data(), bytes.size(), key, why)) return true;
  LogLine("NavMesh: cache file " + file + " is not used (" + why + "); building anew");
  return false;
}

// Written beside and renamed over, so a reader never sees half a file.
void StoreCache(const std::string& file, uint64_t key, const unsigned char* data, int size, int polygons) {
  std::error_code ec;
  // The error code is not looked at: if the folder is missing, opening the stream fails and the
  // check after the writes reports it.
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  std::string temp = file + ".tmp";
  {
    // The inner scope closes the stream before the rename, which Windows would refuse while the
    // file is open.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    CacheHeader h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.headerVersion = kHeaderVersion;
    h.headerSize = sizeof h;
    h.dataSize = static_cast<uint64_t>(size);
    h.key = key;
    h.checksum = Checksum(data, static_cast<size_t>(size));
    h.polygons = static_cast<uint32_t>(polygons);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(data), size);
    if (!out) {
      LogLine("NavMesh: cannot write the cache file " + temp);
      out.close();
      std::filesystem::remove(temp, ec);
      return;
    }
  }
  std::filesystem::rename(temp, file, ec);
  // Failing to store costs only the next start's time; Build carries on with the data it has in
  // memory.
  if (ec) {
    LogLine("NavMesh: cannot store the cache file " + file + ": " + ec.message());
    std::filesystem::remove(temp, ec);
  }
}

}  // namespace

// On failure `error` holds the reason and the mesh is left empty, not as it was before the call. A
// cache file that is refused is no failure.
bool NavMesh::Build(const TriangleMesh& g, const NavBuildSettings& s, const std::string& cacheDir,
                    std::string& error) {
  Impl& m = *impl_;
  m.Reset();
  m.settings = s;
  if (g.indices.size() < 3 || g.indices.size() % 3 != 0) {
    error = "no triangles to walk on";
    return false;
  }
  // Recast follows the indices without checking them. Passing this also proves there is at least
  // one vertex, which taking the address of vertices[0] below depends on.
  for (uint32_t i : g.indices)
    if (i >= g.vertices.size()) {
      error = "a triangle index points past the vertices";
      return false;
    }
  for (Vec3 v : g.vertices)
    if (!IsFinite(v)) {
      error = "a vertex is not a finite number";
      return false;
    }
  // Written as !(x > 0) so that NaN is refused as well; x <= 0 would let it through. The cell
  // sizes are divisors below.
  if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || s.agentRadius < 0 || s.vertsPerPoly < 3 ||
      s.vertsPerPoly > DT_VERTS_PER_POLYGON) {
    error = "the build settings are out of range";
    return false;
  }

  uint64_t key = CacheKey(g, s);
  std::string file = cacheDir.empty() ? std::string() : CacheFile(cacheDir, key);
  if (!file.empty() && LoadCache(*this, file, key)) return true;

  const float* verts = &g.vertices[0].x;
  const int nverts = static_cast<int>(g.vertices.size());
  const int* tris = reinterpret_cast<const int*>(g.indices.data());
  const int ntris = static_cast<int>(g.indices.size() / 3);

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Recast wants these in cells, and each is rounded to the cautious side: clearance and radius
  // up, climb down. With 0.25 m cell height, 1.8 m of agent height is 7.2 and becomes 8 cells, and
  // a 0.9 m climb is 3.6 and becomes 3.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = s.edgeMaxError;
  // The settings give a region's side in cells and Recast wants an area: a side of 8 becomes 64
  // cells.
  cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
  cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
  cfg.maxVertsPerPoly = s.vertsPerPoly;
  // The setting counts cells, so 6 at a 0.2 m cell size means a sample every 1.2 m. Below 0.9 it
  // becomes 0, which switches the sampling off.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
  rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Multiplied in 64 bits, as two large sides would overflow an int. The limits on each side are
  // needed too: 70,000 x 10 cells is only 700,000 in all but too wide for 16-bit positions.
  // Geometry with no extent along x or z gives a side of 0 and is refused as well.
  const int64_t cells = static_cast<int64_t>(cfg.width) * cfg.height;
  if (cfg.width <= 0 || cfg.height <= 0 || cells > kMaxCells || cfg.width > kMaxCellsAcross ||
      cfg.height > kMaxCellsAcross) {
    char text[320];
    std::snprintf(text, sizeof text,
                  "the walkable objects span %d x %d cells (%.1f million) at a cell size of %g m; one navigation "
                  "mesh holds at most %.1f million cells and %d across: raise geometry.navigation.cellSize or "
                  "mark far objects \"nav\": false",
                  cfg.width, cfg.height, static_cast<double>(cells) / 1e6, static_cast<double>(cfg.cs),
                  static_cast<double>(kMaxCells) / 1e6, kMaxCellsAcross);
    error = text;
    return false;
  }

  rcContext ctx(false);
  BuildScratch b;
  // Zero means not walkable. rcMarkWalkableTriangles changes only the triangles that are flat
  // enough; the steep ones stay 0 but are still rasterised, so they block the way.
  std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
  b.solid = rcAllocHeightfield();
  if (!b.solid || !rcCreateHeightfield(&ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    error = "out of memory for the height field";
    return false;
  }
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris, ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nverts, tris, areas.data(), ntris, *b.solid, cfg.walkableClimb)) {
    error = "the triangles could not be rasterised";
    return false;
  }
  // The order matters: this filter makes low obstacles such as kerbs walkable, while the next two
  // take walkability away at ledges and under low ceilings. Run later, it could bring back spans
  // they had refused.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.solid);

  b.compact = rcAllocCompactHeightfield();
  if (!b.compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.compact)) {
    error = "out of memory for the compact height field";
    return false;
  }
  // Eroding by the agent's radius lets the agent be treated as a point from here on. It has to
  // come before the distance field and the regions, which are computed from the area that is left.
  // The border size is 0 because the mesh is one tile with no neighbours to join.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.compact) || !rcBuildDistanceField(&ctx, *b.compact) ||
      !rcBuildRegions(&ctx, *b.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    error = "the walkable regions could not be built";
    return false;
  }
  b.contours = rcAllocContourSet();
  if (!b.contours || !rcBuildContours(&ctx, *b.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.contours)) {
    error = "the region outlines could not be built";
    return false;
  }
  b.poly = rcAllocPolyMesh();
  if (!b.poly || !rcBuildPolyMesh(&ctx, *b.contours, cfg.maxVertsPerPoly, *b.poly)) {
    error = "the polygons could not be built";
    return false;
  }
  // The polygons follow the ground only roughly in height; this adds sampled triangles so that
  // points on the mesh lie closer to the real surface.
  b.detail = rcAllocPolyMeshDetail();
  if (!b.detail || !rcBuildPolyMeshDetail(&ctx, *b.poly, *b.compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                                          *b.detail)) {
    error = "the height detail could not be built";
    return false;
  }
  if (b.poly->npolys == 0) {
    error = "nothing in the geometry is walkable";
    return false;
  }
  // Polygons store vertex indices in 16 bits with 0xffff marking an unused slot.
  // dtCreateNavMeshData would refuse this too, but without a reason to show.
  if (b.poly->nverts >= 0xffff) {
    error = "the level has too many navigation vertices for one mesh";
    return false;
  }
  for (int i = 0; i < b.poly->npolys; ++i)
    if (b.poly->areas[i] == RC_WALKABLE_AREA) b.poly->flags[i] = kWalkFlag;

  dtNavMeshCreateParams p{};
  p.verts = b.poly->verts;
  p.vertCount = b.poly->nverts;
  p.polys = b.poly->polys;
  p.polyAreas = b.poly->areas;
  p.polyFlags = b.poly->flags;
  p.polyCount = b.poly->npolys;
  p.nvp = b.poly->nvp;
  p.detailMeshes = b.detail->meshes;
  p.detailVerts = b.detail->verts;
  p.detailVertsCount = b.detail->nverts;
  p.detailTris = b.detail->tris;
  p.detailTriCount = b.detail->ntris;
  // These three are in metres, unlike the cell counts in cfg.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentMaxClimb;
  rcVcopy(p.bmin, b.poly->bmin);
  rcVcopy(p.bmax, b.poly->bmax);
  // The vertices are cell numbers counted from bmin, so the sizes must be the ones the height
  // field was built with, or the mesh comes out scaled wrongly.
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &b.navData, &size)) {
    error = "the navigation data could not be built";
    return false;
  }
  // Stored before Adopt, because Detour links the polygons inside this same buffer once it takes
  // it.
  if (!file.empty()) StoreCache(file, key, b.navData, size, b.poly->npolys);
  unsigned char* data = b.navData;
  // Without this the scratch destructor would free the buffer a second time; Adopt frees it even
  // when it fails.
  b.navData = nullptr;  // the mesh frees it now
  if (!Adopt(m, data, size, error)) return false;
  m.polygons = b.poly->npolys;
  return true;
}

// Unlike Snap, this searches one box only, reaching halfExtents to each side of the point, and
// leaves `out` untouched when nothing walkable is in it.
bool NavMesh::NearestPoint(Vec3 p, Vec3 halfExtents, Vec3& out) const {
  const Impl& m = *impl_;
  if (!m.query || !IsFinite(p) || !IsFinite(halfExtents)) return false;
  dtPolyRef ref = 0;
  float point[3];
  if (dtStatusFailed(m.query->findNearestPoly(&p.x, &halfExtents.x, &m.filter, &ref, point)) || !ref) return false;
  out = ToVec3(point);
  return true;
}

// Snaps both ends to the mesh, finds the polygons between them and then pulls the path tight into
// corners. Corners and the partial flag are cleared first, so a false result leaves no old path
// behind.
bool NavMesh::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, bool* partial) const {
  corners.clear();
  if (partial) *partial = false;
  const Impl& m = *impl_;
  dtPolyRef start = 0, end = 0;
  Vec3 a, b;
  if (!m.Snap(from, start, a) || !m.Snap(to, end, b)) return false;
  dtPolyRef path[kMaxPathPolys];
  int count = 0;
  dtStatus st = m.query->findPath(start, end, &a.x, &b.x, &m.filter, path, &count, kMaxPathPolys);
  if (dtStatusFailed(st) || count == 0) return false;
  // The search succeeds even if the goal is out of reach and then ends at the closest polygon it
  // got to, so comparing the last polygon is what tells the two cases apart.
  bool isPartial = path[count - 1] != end;
  if (isPartial) {
    // The reachable point nearest the goal: on the last polygon the search got to.
    float closest[3];
    m.query->closestPointOnPoly(path[count - 1], &b.x, closest, nullptr);
    b = ToVec3(closest);
  }
  if (partial) *partial = isPartial;
  m.straight.resize(kMaxCorners * 3);
  float* straight = m.straight.data();
  int n = 0;
  // If Detour refuses the input, n stays 0, the corners stay empty and the result is false.
  m.query->findStraightPath(&a.x, &b.x, path, count, straight, nullptr, nullptr, &n, kMaxCorners);
  for (int i = 0; i < n; ++i) corners.push_back(ToVec3(straight + 3 * i));
  return !corners.empty();
}

// Adds up the straight pieces: corners (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7. An empty list or
// a single corner gives 0, since the loop starts at the second one.
float NavMesh::PathLength(const std::vector<Vec3>& corners) {
  float total = 0;
  for (size_t i = 1; i < corners.size(); ++i) total += Distance(corners[i - 1], corners[i]);
  return total;
}

}  // namespace outpost
