/*
 * Checks the navigation mesh from build to search, and the disk cache between builds. A mesh is
 * built from level triangles and settings, after which it answers path and nearest-point queries.
 * With a cache folder, the key made from triangles and settings names the file, so an equal build
 * reads it back and a changed one does not. A damaged file has to lead to a new build, and
 * geometry without walkable ground to a refusal with an error.
 */
#include "platform/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Log.h"
#include "tests/platform/nav/NavFixture.h"

namespace outpost::test {
namespace {

TEST(NavMeshTest, PathsBendAroundWallsAndStopShortOfUnreachableGoals) {
  NavMesh mesh;
  std::string error;
  ASSERT_TRUE(mesh.Build(Yard().NavigationTriangles(), {}, "", error)) << error;
  EXPECT_FALSE(mesh.LoadedFromCache());
  EXPECT_GT(mesh.PolygonCount(), 4);

  std::vector<Vec3> corners;
  // Starts as true so that the check below proves FindPath wrote it.
  bool partial = true;
  ASSERT_TRUE(mesh.FindPath({-5, 0, 0}, {5, 0, 0}, corners, &partial));
  EXPECT_FALSE(partial);
  // Start, at least one bend and the goal.
  ASSERT_GE(corners.size(), 3u) << "the wall is in the way";
  EXPECT_GT(NavMesh::PathLength(corners), 2 * std::sqrt(25.0f + 36.0f) - 0.5f) << "around an end of the wall";
  EXPECT_NEAR(corners.back().x, 5, 0.05f);

  // The platform's top is 3 m up: the path ends on the floor beside it.
  ASSERT_TRUE(mesh.FindPath({-5, 0, 0}, {10, 3, 10}, corners, &partial));
  EXPECT_TRUE(partial);
  Vec3 end = corners.back();
  EXPECT_LT(end.y, 0.5f);
  EXPECT_LT(Distance({end.x, 0, end.z}, {10, 0, 10}), 3.0f) << "at the foot of the platform";

  Vec3 snapped;
  EXPECT_TRUE(mesh.NearestPoint({-5, 0.7f, 3}, {1, 2, 1}, snapped));
  EXPECT_NEAR(snapped.y, 0, 0.15f);
  // The box reaches 2 m up and down, so a point 0.7 m above the floor finds it and one 20 m above
  // does not.
  EXPECT_FALSE(mesh.NearestPoint({-5, 20, 3}, {1, 2, 1}, snapped));
}

TEST(NavMeshTest, SecondBuildOfTheSameGeometryComesFromTheCache) {
  // TempDir clears the path but does not create the folder, so Build has to make it.
  TempDir dir("navcache");
  TriangleMesh tris = Yard().NavigationTriangles();
  std::string error;
  NavMesh first;
  ASSERT_TRUE(first.Build(tris, {}, dir.Path(), error)) << error;
  EXPECT_FALSE(first.LoadedFromCache());
  std::string file = NavMesh::CacheFile(dir.Path(), NavMesh::CacheKey(tris, {}));
  ASSERT_TRUE(std::filesystem::exists(file));

  NavMesh second;
  ASSERT_TRUE(second.Build(tris, {}, dir.Path(), error)) << error;
  EXPECT_TRUE(second.LoadedFromCache());
  EXPECT_EQ(second.PolygonCount(), first.PolygonCount());
  std::vector<Vec3> a, b;
  ASSERT_TRUE(first.FindPath({-5, 0, 0}, {5, 0, 0}, a));
  ASSERT_TRUE(second.FindPath({-5, 0, 0}, {5, 0, 0}, b));
  // Exact equality: the mesh read back must give the same corners to the last bit, not merely
  // close ones.
  EXPECT_EQ(a, b);

  // Other geometry or other settings: another key, built anew.
  NavBuildSettings wider;
  wider.agentRadius = 0.6f;
  EXPECT_NE(NavMesh::CacheKey(tris, wider), NavMesh::CacheKey(tris, {}));
  LevelGeometry moved = Yard();
  // objects[1] is the wall, by the order in which Yard() adds its boxes.
  moved.objects[1].position.z += 1;
  EXPECT_NE(NavMesh::CacheKey(moved.NavigationTriangles(), {}), NavMesh::CacheKey(tris, {}));
  NavMesh third;
  ASSERT_TRUE(third.Build(moved.NavigationTriangles(), {}, dir.Path(), error));
  // The first mesh's file is still in the folder, so a key that missed the moved wall would load
  // it here.
  EXPECT_FALSE(third.LoadedFromCache());
}

TEST(NavMeshTest, ADamagedCacheFileIsRebuiltAndReplaced) {
  TempDir dir("navdamage");
  TriangleMesh tris = Yard().NavigationTriangles();
  std::string error;
  {
    NavMesh m;
    ASSERT_TRUE(m.Build(tris, {}, dir.Path(), error));
  }
  std::string file = NavMesh::CacheFile(dir.Path(), NavMesh::CacheKey(tris, {}));
  auto size = std::filesystem::file_size(file);
  {
    // Opening for both reading and writing keeps the contents; writing alone would empty the file.
    // Three bytes in the middle change and the length does not, so the damage has to be found from
    // the contents.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(size / 2));
    f.put('\x5a').put('\x5a').put('\x5a');
  }
  DebugLog().SetEchoToStderr(false);
  // Counted beforehand, so that the message looked for below must come from this build.
  size_t lines = DebugLog().Lines().size();
  NavMesh m;
  ASSERT_TRUE(m.Build(tris, {}, dir.Path(), error));
  DebugLog().SetEchoToStderr(true);
  EXPECT_FALSE(m.LoadedFromCache());
  ASSERT_GT(DebugLog().Lines().size(), lines);
  EXPECT_NE(DebugLog().Lines().back().find("damaged"), std::string::npos);
  NavMesh again;
  ASSERT_TRUE(again.Build(tris, {}, dir.Path(), error));
  EXPECT_TRUE(again.LoadedFromCache()) << "the rebuilt mesh replaced the damaged file";
}

TEST(NavMeshTest, GeometryWithNothingToWalkOnIsRefused) {
  LevelGeometry level;
  // The one face that points up is 0.2 m square, which leaves no ground for an agent. Build must
  // fail then, not hand back an empty mesh as ready.
  level.objects.push_back(YardBox("Pole", {0, 5, 0}, {0.2f, 10, 0.2f}));
  NavMesh mesh;
  std::string error;
  EXPECT_FALSE(mesh.Build(level.NavigationTriangles(), {}, "", error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(mesh.IsReady());
  EXPECT_FALSE(mesh.Build(TriangleMesh{}, {}, "", error));
}

}  // namespace
}  // namespace outpost::test
