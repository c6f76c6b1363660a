// The walkable surface a build without the navigation library walks on: exported from the
// native mesh, written and read back, searched. Paths on every project level match the
// native search's, and a damaged or foreign file is refused with its reason.
#include "platform/nav/NavPolyMesh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/nav/NavMeshExport.h"
#include "tests/platform/nav/NavFixture.h"

namespace outpost::test {
namespace {

// Turns a native mesh into a surface by way of the plain arrays, which are moved into it. Failures
// are recorded but do not end the calling test, because this function returns a value; the caller
// may then hold a surface that is not ready.
NavPolyMesh Surface(const NavMesh& mesh) {
  NavPolyMesh::Data data;
  std::string error;
  EXPECT_TRUE(ExportNavPolyMesh(mesh, data, error)) << error;
  NavPolyMesh surface;
  EXPECT_TRUE(surface.Set(std::move(data), error)) << error;
  return surface;
}

TEST(NavPolyMeshTest, PathsBendAroundWallsAndEndNearUnreachableGoals) {
  NavMesh mesh;
  std::string error;
  ASSERT_TRUE(mesh.Build(Yard().NavigationTriangles(), {}, "", error)) << error;
  // Through its file, as the web build gets it.
  NavPolyMesh surface;
  // The key written here must be given again to Read, which refuses a file that carries another
  // one.
  const std::vector<unsigned char> file = Surface(mesh).Write(42);
  ASSERT_TRUE(surface.Read(file.data(), file.size(), 42, error)) << error;
  EXPECT_EQ(surface.PolygonCount(), mesh.PolygonCount());

  std::vector<Vec3> corners;
  bool partial = true;
  ASSERT_TRUE(surface.FindPath({-5, 0, 0}, {5, 0, 0}, corners, &partial));
  EXPECT_FALSE(partial);
  ASSERT_GE(corners.size(), 3u) << "the wall is in the way";
  EXPECT_GT(NavMesh::PathLength(corners), 2 * std::sqrt(25.0f + 36.0f) - 0.5f) << "around an end of the wall";
  // Begins at 1, as corner 0 is the start of the path.
  for (size_t i = 1; i < corners.size(); ++i)
    EXPECT_FALSE(std::fabs(corners[i].x) < 0.5f && std::fabs(corners[i].z) < 6.0f) << "a corner inside the wall";
  EXPECT_NEAR(corners.back().x, 5, 0.05f);

  ASSERT_TRUE(surface.FindPath({-5, 0, 0}, {10, 3, 10}, corners, &partial));
  EXPECT_TRUE(partial) << "the platform's top is out of reach";
  EXPECT_LT(corners.back().y, 0.5f);
  EXPECT_LT(Distance({corners.back().x, 0, corners.back().z}, {10, 0, 10}), 3.0f) << "at its foot";

  Vec3 snapped;
  EXPECT_TRUE(surface.NearestPoint({-5, 0.7f, 3}, {1, 2, 1}, snapped));
  EXPECT_NEAR(snapped.y, 0, 0.15f);
  EXPECT_FALSE(surface.NearestPoint({-5, 20, 3}, {1, 2, 1}, snapped));

  // A walk straight at the wall slides along it and never passes through.
  uint32_t poly = NavPolyMesh::kNone;
  Vec3 at;
  // Snap gives both the point on the surface and the polygon it lies in; MoveAlong needs the two
  // to agree.
  ASSERT_TRUE(surface.Snap({-2, 0, 1}, at, poly));
  const Vec3 moved = surface.MoveAlong(poly, at, {3, 0, 3});
  // The wall's near face is at x = -0.5 and the goal is on its far side. Going from z = 1 to z = 3
  // stays well short of the wall's end at z = 6, so the move cannot slip round it.
  EXPECT_LT(moved.x, -0.5f);
  EXPECT_GT(moved.z, at.z + 1) << "slid along the wall";
}

// An agent that walked to a corner of its path stands on a corner several polygons may
// share, walls among their edges: a step from there towards any of them goes on, not held.
TEST(NavPolyMeshTest, AStepFromACornerTowardsAnyPolygonSharingItGoesOn) {
  NavMesh mesh;
  std::string error;
  ASSERT_TRUE(mesh.Build(Environment().NavigationTriangles(), {}, "", error)) << error;
  const NavPolyMesh surface = Surface(mesh);
  const NavPolyMesh::Data& d = surface.Arrays();
  // For each vertex, the polygons that have it as a corner. It is the polygon-to-corner table
  // turned round.
  std::vector<std::vector<uint32_t>> sharing(d.vertices.size());
  // polyStart has one entry more than there are polygons: with {0, 4, 7}, polygon 0 owns corners 0
  // to 3 and polygon 1 owns 4 to 6. Writing p + 1 < size, not p < size - 1, keeps an empty table
  // from wrapping round to a huge count.
  for (uint32_t p = 0; p + 1 < d.polyStart.size(); ++p)
    for (uint32_t k = d.polyStart[p]; k < d.polyStart[p + 1]; ++k) sharing[d.corners[k]].push_back(p);
  auto centre = [&](uint32_t p) {
    Vec3 c{};
    const uint32_t n = d.polyStart[p + 1] - d.polyStart[p];
    // The mean of the corners, which lies inside the polygon as long as it is convex, so a step
    // towards it heads into that polygon.
    for (uint32_t k = d.polyStart[p]; k < d.polyStart[p + 1]; ++k) c += d.vertices[d.corners[k]] * (1.0f / n);
    return c;
  };
  int steps = 0;
  for (size_t v = 0; v < sharing.size(); ++v) {
    // Corners shared by one or two polygons are left out; the hard case is a corner where several
    // meet.
    if (sharing[v].size() < 3) continue;
    const Vec3 from = d.vertices[v];
    for (uint32_t p : sharing[v])
      for (uint32_t q : sharing[v]) {
        if (p == q) continue;
        const Vec3 c = centre(q);
        // The agent may be recorded in any of the polygons at the corner, so every ordered pair is
        // tried: standing in p, stepping towards q. A copy is passed so that the loop variable
        // stays as it is.
        uint32_t poly = p;
        const Vec3 to = from + Normalized(Vec3{c.x - from.x, 0, c.z - from.z}) * 0.2f;
        const Vec3 reached = surface.MoveAlong(poly, from, to);
        // The step asks for 0.2 m. Half of it is enough to pass, which leaves room for a wall edge
        // to shorten the move, while an agent held at the corner fails.
        EXPECT_GT(std::hypot(reached.x - from.x, reached.z - from.z), 0.1f)
            << "held at " << from.x << ", " << from.z << " going from polygon " << p << " towards " << q;
        ++steps;
      }
  }
  // Without this the test would pass if no corner qualified and the loops checked nothing.
  EXPECT_GT(steps, 100);
}

// Every level the game ships: the same points reachable, paths about as long as the native
// search's (both pull the path taut through the same polygons' edges).
TEST(NavPolyMeshTest, PathsOnTheProjectLevelsMatchTheNativeSearch) {
  namespace fs = std::filesystem;
  int levels = 0;
  for (const auto& e : fs::directory_iterator(fs::path(DefaultContentDir()) / "scenes")) {
    if (e.path().extension() != ".json") continue;
    std::ifstream in(e.path());
    // With exceptions off, a file that does not parse gives a discarded value. That is not an
    // object, so the next line skips it together with scenes that have no geometry.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object() || !j.contains("geometry")) continue;
    LevelGeometry level;
    std::vector<std::string> faults;
    ASSERT_TRUE(LevelGeometry::Parse(j["geometry"], e.path().string(), level, faults));
    const TriangleMesh tris = level.NavigationTriangles();
    NavMesh mesh;
    std::string error;
    // Uses the level's own navigation settings, not the defaults.
    ASSERT_TRUE(mesh.Build(tris, level.navigation, "", error)) << error;
    const NavPolyMesh surface = Surface(mesh);
    // The bounds start inside out, so the first vertex sets both of them.
    Vec3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
    for (Vec3 v : surface.Arrays().vertices) {
      lo = {std::min(lo.x, v.x), 0, std::min(lo.z, v.z)};
      hi = {std::max(hi.x, v.x), 0, std::max(hi.z, v.z)};
    }
    // Reset for each level, so a level is tested with the same points whichever files come before
    // it.
    uint32_t seed = 99;
    auto next = [&](float a, float b) {
      seed = seed * 1664525u + 1013904223u;
      // The upper 24 bits divided by 2 to the 24th give a fraction from 0 up to but not including
      // 1. The unsigned multiplication above wraps, which is well defined.
      return a + (b - a) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    int compared = 0;
    double native = 0, ours = 0;
    for (int i = 0; i < 200; ++i) {
      Vec3 a, b;
      // The points are drawn over the whole bounding box at height 0, so some miss the mesh; a
      // pair is dropped if either end has no ground within the search box.
      if (!mesh.NearestPoint({next(lo.x, hi.x), 0, next(lo.z, hi.z)}, {2, 10, 2}, a) ||
          !mesh.NearestPoint({next(lo.x, hi.x), 0, next(lo.z, hi.z)}, {2, 10, 2}, b))
        continue;
      std::vector<Vec3> want, got;
      bool wantPartial = false, gotPartial = false;
      ASSERT_TRUE(mesh.FindPath(a, b, want, &wantPartial));
      ASSERT_TRUE(surface.FindPath(a, b, got, &gotPartial)) << e.path().filename();
      EXPECT_EQ(gotPartial, wantPartial) << e.path().filename() << " from " << a.x << "," << a.z << " to " << b.x
                                         << "," << b.z;
      // For partial paths just the flag is compared. Lengths are compared when both searches reach
      // the goal.
      if (wantPartial || gotPartial) continue;
      const float w = NavMesh::PathLength(want), g = NavMesh::PathLength(got);
      // Allows 1 m plus a tenth of the length: 6 m on a 50 m path. Single routes may differ that
      // much.
      EXPECT_NEAR(g, w, 1.0f + 0.1f * w) << e.path().filename() << " from " << a.x << "," << a.z << " to " << b.x
                                         << "," << b.z;
      EXPECT_LT(Distance(got.back(), want.back()), 0.3f);
      native += w;
      ours += g;
      ++compared;
    }
    // More than a quarter of the 200 draws must give a complete pair, so that the totals below
    // mean something.
    EXPECT_GT(compared, 50) << e.path().filename();
    // Much tighter than the limit for one path: a search that was a little too long every time
    // would pass there and be caught here.
    EXPECT_NEAR(ours / native, 1.0, 0.03) << e.path().filename() << ": paths of about the same length overall";
    ++levels;
  }
  EXPECT_GE(levels, 4);
}

// The file's header: key at 16, counts at 24 (vertices, polygons, corners, triangles), the
// payload's size at 40 and its checksum at 48.
constexpr size_t kHeader = 56, kCountsAt = 24, kChecksumAt = 48;

// Mixes each byte after the header into a 64-bit value, then folds its two halves into 32 bits. It
// must stay in step with the sum the surface's own writer stores, or the resealed cases below
// would all be refused for their checksum. The header is not covered, so its fields can change
// without a new sum.
uint32_t Checksum(const std::vector<unsigned char>& file) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = kHeader; i < file.size(); ++i) {
    h ^= file[i];
    h *= 1099511628211ull;
  }
  return static_cast<uint32_t>(h ^ (h >> 32));
}

// Overwrites one value at a byte offset, with memcpy because the offset need not be aligned for T.
// Resealing stores a fresh checksum, so that the file gets past that test and is judged by the
// value itself. The value must fit within the file; nothing here checks that.
template <class T>
void Put(std::vector<unsigned char>& file, size_t at, T value, bool reseal = true) {
  std::memcpy(file.data() + at, &value, sizeof value);
  if (!reseal) return;
  const uint32_t sum = Checksum(file);
  std::memcpy(file.data() + kChecksumAt, &sum, sizeof sum);
}

TEST(NavPolyMeshTest, DamagedOrForeignFilesAreRefusedWithTheirReason) {
  NavMesh mesh;
  std::string error;
  ASSERT_TRUE(mesh.Build(Yard().NavigationTriangles(), {}, "", error)) << error;
  const NavPolyMesh good = Surface(mesh);
  const NavPolyMesh::Data& d = good.Arrays();
  const std::vector<unsigned char> file = good.Write(7);
  // Where the arrays lie after the header.
  const size_t polyStartAt = kHeader + 12 * d.vertices.size();
  // Each offset is the one before plus that array's bytes: 12 for a vertex of three floats, 4 for
  // an index. With 10 vertices and 5 polyStart entries, polyStart begins at 56 + 120 = 176 and
  // corners at 176 + 20 = 196.
  const size_t cornersAt = polyStartAt + 4 * d.polyStart.size();
  const size_t neighboursAt = cornersAt + 4 * d.corners.size();
  const size_t triStartAt = neighboursAt + 4 * d.neighbours.size();
  const size_t trisAt = triStartAt + 4 * d.triStart.size();
  const float nan = std::nanf("");
  struct Case {
    const char* what;
    std::function<void(std::vector<unsigned char>&)> damage;
    // A piece of the message expected, so that a file refused for some other reason fails the
    // case.
    const char* reason;
  };
  // The flipped bit is left unsealed on purpose. Among the array cases, polyStart[1] = 2 gives
  // polygon 0 two corners, and polyStart[2] = 1 falls below the entry before it. The first
  // neighbour entry belongs to polygon 0, so writing 0 there links it to itself.
  const std::vector<Case> cases = {
      {"empty", [](auto& f) { f.clear(); }, "shorter than its header"},
      {"cut short", [](auto& f) { f.resize(f.size() - 4); }, "length"},
      {"one byte more", [](auto& f) { f.push_back(0); }, "length"},
      {"another kind of file", [](auto& f) { f[0] = 'X'; }, "not a walkable surface file"},
      {"another version", [](auto& f) { Put<uint32_t>(f, 8, 99, false); }, "another version"},
      {"another level", [](auto& f) { Put<uint64_t>(f, 16, 8, false); }, "other geometry"},
      {"a flipped bit", [](auto& f) { f[f.size() / 2] ^= 4; }, "checksum"},
      {"no polygons", [](auto& f) { Put<uint32_t>(f, kCountsAt + 4, 0); }, "counts"},
      {"counts beyond any level", [](auto& f) { Put<uint32_t>(f, kCountsAt, 0xfffffff0u); }, "counts"},
      {"counts that do not add up", [](auto& f) { Put<uint32_t>(f, kCountsAt + 12, 1); }, "length"},
      {"a vertex not a number", [&](auto& f) { Put<float>(f, kHeader + 4, nan); }, "finite"},
      {"a corner past the vertices", [&](auto& f) { Put<uint32_t>(f, cornersAt + 4, 1u << 20); }, "past the vertices"},
      {"a polygon of two corners", [&](auto& f) { Put<uint32_t>(f, polyStartAt + 4, 2); }, "corner count"},
      {"polygons running backwards", [&](auto& f) { Put<uint32_t>(f, polyStartAt + 8, 1); }, "corner count"},
      {"a link past the polygons", [&](auto& f) { Put<uint32_t>(f, neighboursAt, 100000); }, "past the polygons"},
      {"a polygon its own neighbour", [&](auto& f) { Put<uint32_t>(f, neighboursAt, 0); }, "past the polygons"},
      {"heights running backwards", [&](auto& f) { Put<uint32_t>(f, triStartAt + 4, 0xffffu); }, "height table"},
      {"a height triangle past the vertices", [&](auto& f) { Put<uint32_t>(f, trisAt, 1u << 20); }, "past the vertices"},
  };
  for (const Case& c : cases) {
    // Every case damages its own copy, so faults do not add up.
    std::vector<unsigned char> bad = file;
    c.damage(bad);
    NavPolyMesh surface;
    std::string why;
    EXPECT_FALSE(surface.Read(bad.data(), bad.size(), 7, why)) << c.what;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    // A refused file must leave the surface unready, and searches on it must fail too.
    EXPECT_FALSE(surface.IsReady()) << c.what;
    std::vector<Vec3> corners;
    EXPECT_FALSE(surface.FindPath({-5, 0, 0}, {5, 0, 0}, corners)) << c.what;
  }
  NavPolyMesh surface;
  // The control: the same bytes unharmed are accepted, so the refusals above come from the damage.
  EXPECT_TRUE(surface.Read(file.data(), file.size(), 7, error)) << "the undamaged file: " << error;
}

TEST(NavPolyMeshTest, BakingWritesOneFileForEachLevelKeyedByItsTriangles) {
  TempDir dir("navbake");
  std::vector<std::string> lines;
  std::string error;
  // The output folder does not exist yet, as TempDir just clears the path; baking has to create
  // it.
  ASSERT_TRUE(BakeNavPolyMeshes(DefaultContentDir(), dir.Path(), lines, error)) << error;
  EXPECT_GE(lines.size(), 4u);
  // Counts the folder's entries; {} is the end iterator. Any extra file left behind, or two levels
  // sharing one name, would break the equality.
  EXPECT_EQ(static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir.Path()), {})), lines.size());
  TempDir none("navbake-none");
  // This source folder does not exist, so baking has to fail with a message.
  EXPECT_FALSE(BakeNavPolyMeshes(none.Path(), dir.Path() + "/x", lines, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace outpost::test
