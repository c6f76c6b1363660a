// The navigation cache trusts nothing it reads: a file whose checksum holds but whose tile
// says more than its data has (the crash of every level load until the file was deleted) is
// refused before the navigation library sees it, and the mesh is built anew.
#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/nav/NavMesh.h"
#include "tests/platform/nav/NavFixture.h"

namespace outpost::test {
namespace {

constexpr size_t kHeader = 40;          // the cache file's own header
constexpr size_t kChecksumAt = 32;      // its checksum of the Detour data
// Eight bytes wide, ending where the checksum begins.
constexpr size_t kDataSizeAt = 24;

// A file that cannot be opened reads as an empty string, which the size check in SetUp turns into
// a failure.
std::string Read(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement and can
// be read back straight away.
void Write(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The checksum the cache writes (64-bit FNV-1a, folded), so a test can damage a file the
// way a checksum does not catch.
uint32_t Checksum(const std::string& data) {
  uint64_t h = 1469598103934665603ull;
  // Read as unsigned: a signed char of 0x80 or more would be sign-extended and flip the upper bits
  // of the hash too.
  for (unsigned char c : data) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return static_cast<uint32_t>(h ^ (h >> 32));
}

// Sums everything after the header, so it has to run after the damage is done. The header's own
// fields are not covered by the sum.
void Reseal(std::string& file) {
  const uint32_t sum = Checksum(file.substr(kHeader));
  std::memcpy(file.data() + kChecksumAt, &sum, sizeof sum);
}

dtMeshHeader TileHeader(const std::string& file) {
  dtMeshHeader h;
  // Copied out instead of cast, because a string's bytes need not be aligned for the struct. The
  // file must hold at least both headers, which SetUp asserts.
  std::memcpy(&h, file.data() + kHeader, sizeof h);
  return h;
}

void SetTileHeader(std::string& file, const dtMeshHeader& h) { std::memcpy(file.data() + kHeader, &h, sizeof h); }

// Where polygon `i` lies in the file, after the header and the vertices.
size_t PolygonAt(const std::string& file, int i) {
  // The offset depends on the vertex count stored in the file itself, so find the polygon before
  // damaging that count. Adding 3 and masking rounds up to a multiple of 4: 100 stays 100, 101
  // becomes 104.
  const dtMeshHeader h = TileHeader(file);
  return kHeader + ((sizeof(dtMeshHeader) + 3) & ~size_t{3}) + sizeof(float) * 3 * size_t(h.vertCount) +
         sizeof(dtPoly) * size_t(i);
}

// Where the vertices and the detail triangles (4 bytes each: three corners and edge flags) lie.
size_t VerticesAt() { return kHeader + ((sizeof(dtMeshHeader) + 3) & ~size_t{3}); }
size_t DetailTrianglesAt(const std::string& file) {
  const dtMeshHeader h = TileHeader(file);
  auto align = [](size_t n) { return (n + 3) & ~size_t{3}; };
  // Adds up the blocks that come before the detail triangles in a Detour tile: vertices, polygons,
  // links, detail meshes and detail vertices. Links count by maxLinkCount because the tile
  // reserves room for all of them, used or not.
  return VerticesAt() + align(sizeof(float) * 3 * size_t(h.vertCount)) + align(sizeof(dtPoly) * size_t(h.polyCount)) +
         align(sizeof(dtLink) * size_t(h.maxLinkCount)) + align(sizeof(dtPolyDetail) * size_t(h.detailMeshCount)) +
         align(sizeof(float) * 3 * size_t(h.detailVertCount));
}

class NavCacheTest : public ::testing::Test {
 protected:
  // The first build writes the cache file, and its bytes are kept as the sound copy each case
  // starts from. Triangles and settings must be the same in every call, since the key that names
  // the file is made from them.
  void SetUp() override {
    tris_ = Yard().NavigationTriangles();
    NavMesh first;
    std::string error;
    ASSERT_TRUE(first.Build(tris_, {}, dir_.Path(), error)) << error;
    file_ = NavMesh::CacheFile(dir_.Path(), NavMesh::CacheKey(tris_, {}));
    good_ = Read(file_);
    ASSERT_GT(good_.size(), kHeader + sizeof(dtMeshHeader));
  }

  TempDir dir_{"navcache-check"};
  TriangleMesh tris_;
  std::string file_, good_;
};

// Each case is tried twice: the damaged bytes go straight to LoadCached for the exact reason, then
// onto disk for a full Build, which must refuse them for that same reason, rebuild, and leave a
// usable mesh.
TEST_F(NavCacheTest, DamageTheChecksumDoesNotCatchIsRefusedAndRebuilt) {
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
    bool reseal;  // recompute the checksum, as a file damaged before it was written would have
    const char* why;
  };
  const Case cases[] = {
      {"a tile with one polygon too many", [](std::string& f) {
         dtMeshHeader h = TileHeader(f);
         h.polyCount += 1;
         // The three counts move together so that they still agree with each other; only the
         // length of the data can give the tile away. The later case that raises polyCount alone
         // is caught by the disagreement instead.
         h.detailMeshCount = h.offMeshBase = h.polyCount;
         SetTileHeader(f, h);
       }, true, "its counts need"},
      {"a tile with a polygon count of a million", [](std::string& f) {
         dtMeshHeader h = TileHeader(f);
         h.polyCount = h.detailMeshCount = h.offMeshBase = 1'000'000;
         SetTileHeader(f, h);
       }, true, "its counts need"},
      {"a negative vertex count", [](std::string& f) {
         dtMeshHeader h = TileHeader(f);
         // Converted to size_t without a check, -7 would turn into an enormous count.
         h.vertCount = -7;
         SetTileHeader(f, h);
       }, true, "a count out of range (-7)"},
      {"a count of its own for the polygons", [](std::string& f) {
         dtMeshHeader h = TileHeader(f);
         h.polyCount += 1;
         SetTileHeader(f, h);
       }, true, "off-mesh connections"},
      {"no links", [](std::string& f) {
         dtMeshHeader h = TileHeader(f);
         h.maxLinkCount = 0;
         SetTileHeader(f, h);
       }, true, "no polygons, vertices or links"},
      {"a corner past the vertices", [](std::string& f) {
         dtPoly p;
         std::memcpy(&p, f.data() + PolygonAt(f, 0), sizeof p);
         p.verts[1] = 60000;
         std::memcpy(f.data() + PolygonAt(f, 0), &p, sizeof p);
       }, true, "names a vertex past"},
      {"seven corners", [](std::string& f) {
         dtPoly p;
         std::memcpy(&p, f.data() + PolygonAt(f, 0), sizeof p);
         // A Detour polygon has room for six corners, so a reader trusting 7 would run past its
         // arrays.
         p.vertCount = 7;
         std::memcpy(f.data() + PolygonAt(f, 0), &p, sizeof p);
       }, true, "has 7 corners"},
      {"a neighbour past the polygons", [](std::string& f) {
         dtPoly p;
         std::memcpy(&p, f.data() + PolygonAt(f, 0), sizeof p);
         // Detour stores an inner neighbour as its index plus one and marks tile borders with the
         // bit 0x8000. This value lacks that bit, so it reads as polygon 28671.
         p.neis[0] = 0x7000;
         std::memcpy(f.data() + PolygonAt(f, 0), &p, sizeof p);
       }, true, "has a neighbour past"},
      {"bounds that are not numbers", [](std::string& f) {
         dtMeshHeader h = TileHeader(f);
         // Every ordered comparison with NaN is false, so a check that only asks whether min
         // exceeds max would let it through.
         h.bmax[0] = std::numeric_limits<float>::quiet_NaN();
         SetTileHeader(f, h);
       }, true, "not a finite number"},
      // Both passed every check before and crashed the nearest-point search (found by fuzzing).
      {"a corner 1e23 m away", [](std::string& f) {
         // Finite as a float, so a test for finite numbers alone accepts it, but its square of
         // 1e46 overflows the float range of about 3.4e38 in distance sums.
         const float far = 1e23f;
         std::memcpy(f.data() + VerticesAt(), &far, sizeof far);
       }, true, "a vertex that is not a finite number within 100 km"},
      {"detail triangles without an outline edge", [](std::string& f) {
         const size_t at = DetailTrianglesAt(f);
         // Clears the fourth byte of each triangle, its edge flags, and leaves the three corners
         // alone.
         for (int t = 0; t < TileHeader(f).detailTriCount; ++t) f[at + size_t(t) * 4 + 3] = 0;
       }, true, "detail mesh has no outline edge"},
      {"a byte more than the header says", [](std::string& f) { f.push_back('\0'); }, false,
       "its length does not match its header"},
      {"cut short", [](std::string& f) { f.resize(f.size() - 4); }, false, "its length does not match its header"},
      {"a data size that wraps", [](std::string& f) {
         // This is 2^64 - 4. Adding the 40 bytes of the header wraps round to 36, so a check that
         // sums the two before comparing would see a small file.
         const uint64_t huge = ~uint64_t{0} - 3;
         std::memcpy(f.data() + kDataSizeAt, &huge, sizeof huge);
       }, false, "its length does not match its header"},
      {"another header size", [](std::string& f) { f[12] = 48; }, false, "not a navigation cache file of this version"},
      {"a flipped payload byte", [](std::string& f) { f[f.size() / 2] ^= 0x40; }, false, "damaged (checksum)"},
      {"only a header", [](std::string& f) { f.resize(kHeader - 1); }, false, "shorter than its header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy each time, so damage from one case does not carry over into the next.
    std::string bytes = good_;
    c.damage(bytes);
    if (c.reseal) Reseal(bytes);

    NavMesh direct;
    std::string why;
    EXPECT_FALSE(direct.LoadCached(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                   NavMesh::CacheKey(tris_, {}), why));
    EXPECT_NE(why.find(c.why), std::string::npos) << "why: " << why;
    EXPECT_FALSE(direct.IsReady());

    Write(file_, bytes);
    // Silences only the echo of a warning that is expected here; the line still goes to the log,
    // where it is read back below.
    DebugLog().SetEchoToStderr(false);
    NavMesh level;
    std::string error;
    // A refused cache file is not an error for the caller: Build still succeeds, only by the
    // longer way.
    ASSERT_TRUE(level.Build(tris_, {}, dir_.Path(), error)) << error;
    DebugLog().SetEchoToStderr(true);
    EXPECT_FALSE(level.LoadedFromCache());
    // Looks at the last line alone, so Build may log nothing after this warning. The reason must
    // match the one the direct load gave.
    EXPECT_NE(DebugLog().Lines().back().find("is not used (" + why + "); building anew"), std::string::npos)
        << DebugLog().Lines().back();
    // Needs the build to be repeatable byte for byte from the same triangles and settings.
    EXPECT_EQ(Read(file_), good_) << "the rebuilt mesh replaced the file";
    std::vector<Vec3> corners;
    EXPECT_TRUE(level.FindPath({-10, 0, -5}, {10, 0, -5}, corners));
  }
  // The last case left a sound file behind. Loading it shows that the checks still accept good
  // data and do not simply refuse everything.
  NavMesh cached;
  std::string error;
  ASSERT_TRUE(cached.Build(tris_, {}, dir_.Path(), error));
  EXPECT_TRUE(cached.LoadedFromCache());
}

// Checked by cells, before anything is allocated: the 400 × 4001 m floor took 8.6 s and 3 GB.
TEST(NavMeshSize, AMeshOfTooManyCellsIsRefusedWithTheReason) {
  LevelGeometry level;
  // At 0.2 m a cell the floor is 400 / 0.2 = 2000 by 4001 / 0.2 = 20005 cells, about 40.0 million.
  // Both sides are below 65535, so it is the total that is refused.
  level.objects.push_back(YardBox("Floor", {0, -0.5f, 0}, {400, 1, 4001}));
  NavMesh mesh;
  std::string error;
  EXPECT_FALSE(mesh.Build(level.NavigationTriangles(), {}, "", error));
  // The whole message is compared, so a change to its wording, its limits or the default cell size
  // has to be made here too.
  EXPECT_EQ(error,
            "the walkable objects span 2000 x 20005 cells (40.0 million) at a cell size of 0.2 m; one navigation mesh "
            "holds at most 4.2 million cells and 65535 across: raise geometry.navigation.cellSize or mark far objects "
            "\"nav\": false");
}

}  // namespace
}  // namespace outpost::test
