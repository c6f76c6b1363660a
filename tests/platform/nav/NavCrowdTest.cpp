#include "platform/nav/NavCrowd.h"

#include <gtest/gtest.h>

#include "platform/nav/NavMesh.h"
#include "tests/platform/nav/NavFixture.h"

namespace outpost::test {
namespace {

constexpr float kStep = 0.02f;

class NavCrowdTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    mesh = new NavMesh;
    std::string error;
    ASSERT_TRUE(mesh->Build(Yard().NavigationTriangles(), {}, "", error)) << error;
  }
  static void TearDownTestSuite() {
    delete mesh;
    mesh = nullptr;
  }
  // Steps until `done` or `seconds` pass; returns the seconds taken.
  template <class F>
  float RunUntil(F done, float seconds) {
    float t = 0;
    for (; t < seconds && !done(); t += kStep) crowd.Update(kStep);
    return t;
  }

  static NavMesh* mesh;
  NavCrowd crowd{*mesh};
};
NavMesh* NavCrowdTest::mesh = nullptr;

TEST_F(NavCrowdTest, WalksAroundTheWallAndStopsWithinItsStoppingDistance) {
  NavAgentParams p;
  p.stoppingDistance = 1.0f;
  NavAgentId a = crowd.Add({-5, 0, 0}, p);
  ASSERT_TRUE(a);
  ASSERT_TRUE(crowd.SetDestination(a, {5, 0, 0}));
  bool throughWall = false;
  float t = RunUntil(
      [&] {
        Vec3 pos = crowd.Position(a);
        if (std::fabs(pos.x) < 0.5f && std::fabs(pos.z) < 6.0f) throughWall = true;
        return crowd.HasArrived(a);
      },
      20);
  ASSERT_TRUE(crowd.HasArrived(a)) << "after " << t << " s at " << crowd.Position(a).x << ", " << crowd.Position(a).z;
  EXPECT_FALSE(throughWall);
  Vec3 stop = crowd.Position(a);
  EXPECT_LE(Distance(stop, {5, 0, 0}), 1.0f + 0.1f);
  EXPECT_GT(Distance(stop, {5, 0, 0}), 0.5f) << "it stopped at the stopping distance, not at the goal";
  EXPECT_FALSE(crowd.HasPath(a));
  RunUntil([] { return false; }, 1);
  EXPECT_LT(Distance(crowd.Position(a), stop), 0.05f) << "and stays stopped";
  EXPECT_NEAR(crowd.RemainingDistance(a), Distance(crowd.Position(a), {5, 0, 0}), 0.05f);
}

TEST_F(NavCrowdTest, RemainingDistanceIsThePathLengthAroundTheWall) {
  auto alongCorners = [&](NavAgentId id) {
    std::vector<Vec3> corners = crowd.PathCorners(id);
    return NavMesh::PathLength(corners);
  };
  NavAgentId a = crowd.Add({-5, 0, 0}, {});
  ASSERT_TRUE(crowd.SetDestination(a, {5, 0, 0}));
  float planned = crowd.RemainingDistance(a);
  EXPECT_NEAR(planned, alongCorners(a), 0.01f) << "known as soon as the destination is set";
  EXPECT_GT(planned, 2 * std::sqrt(25.0f + 36.0f) - 0.5f) << "around an end of the wall, not through it";
  std::vector<Vec3> corners;
  ASSERT_TRUE(mesh->FindPath({-5, 0, 0}, {5, 0, 0}, corners));
  EXPECT_NEAR(planned, NavMesh::PathLength(corners), 0.6f) << "either way round";

  RunUntil([] { return false; }, 2);
  float left = crowd.RemainingDistance(a);
  EXPECT_NEAR(left, alongCorners(a), 0.01f);
  // About speed × time gone, less the start-up.
  EXPECT_LT(left, planned - 3.5f * 2 + 1.0f);
  EXPECT_GT(left, planned - 3.5f * 2 - 0.2f);
  EXPECT_EQ(crowd.RemainingDistance({}), 0);
}

TEST_F(NavCrowdTest, AnUnreachableDestinationLeadsToTheNearestReachablePoint) {
  NavAgentId a = crowd.Add({-5, 0, 0}, {});
  ASSERT_TRUE(crowd.SetDestination(a, {10, 3, 10}));  // on top of the platform
  EXPECT_TRUE(crowd.IsPathPartial(a));
  Vec3 end = crowd.PathEnd(a);
  EXPECT_LT(end.y, 0.5f);
  RunUntil([&] { return crowd.HasArrived(a); }, 20);
  ASSERT_TRUE(crowd.HasArrived(a));
  Vec3 pos = crowd.Position(a);
  EXPECT_LT(Distance(pos, end), 0.1f);
  EXPECT_LT(Distance({pos.x, 0, pos.z}, {10, 0, 10}), 3.0f);

  // A destination inside the wall: the agent goes to the mesh beside it.
  ASSERT_TRUE(crowd.SetDestination(a, {0, 1, 0}));
  EXPECT_GT(std::fabs(crowd.PathEnd(a).x), 0.5f);
}

TEST_F(NavCrowdTest, AStoppedAgentHaltsAndWalksOnWhenLetGo) {
  NavAgentId a = crowd.Add({-10, 0, -10}, {});
  ASSERT_TRUE(crowd.SetDestination(a, {-10, 0, 10}));
  RunUntil([] { return false; }, 1);
  crowd.SetStopped(a, true);
  Vec3 held = crowd.Position(a);
  float remaining = crowd.RemainingDistance(a);
  RunUntil([] { return false; }, 1);
  EXPECT_LT(Distance(crowd.Position(a), held), 0.01f);
  EXPECT_NEAR(crowd.RemainingDistance(a), remaining, 0.01f) << "the path is kept";
  crowd.SetStopped(a, false);
  RunUntil([] { return false; }, 1);
  EXPECT_GT(crowd.Position(a).z, held.z + 2);
}

TEST_F(NavCrowdTest, AgentsCrossingHeadOnPassEachOther) {
  NavAgentId a = crowd.Add({-8, 0, -10}, {});
  NavAgentId b = crowd.Add({8, 0, -10}, {});
  ASSERT_TRUE(crowd.SetDestination(a, {8, 0, -10}));
  ASSERT_TRUE(crowd.SetDestination(b, {-8, 0, -10}));
  float closest = 100;
  RunUntil(
      [&] {
        closest = std::min(closest, Distance(crowd.Position(a), crowd.Position(b)));
        return crowd.HasArrived(a) && crowd.HasArrived(b);
      },
      20);
  EXPECT_TRUE(crowd.HasArrived(a));
  EXPECT_TRUE(crowd.HasArrived(b));
  EXPECT_GT(closest, 0.8f) << "two 0.5 m agents kept (nearly) clear of each other";
}

TEST_F(NavCrowdTest, WarpMovesTheAgentAndKeepsItsDestination) {
  NavAgentId a = crowd.Add({-10, 0, -10}, {});
  ASSERT_TRUE(crowd.SetDestination(a, {-10, 0, 10}));
  ASSERT_TRUE(crowd.Warp(a, {-10, 0, 5}));
  EXPECT_NEAR(crowd.Position(a).z, 5, 0.01f);
  EXPECT_NEAR(crowd.RemainingDistance(a), 5, 0.1f);
  crowd.Remove(a);
  EXPECT_FALSE(crowd.IsValid(a));
  EXPECT_FALSE(crowd.SetDestination(a, {0, 0, 0}));
  EXPECT_EQ(crowd.AgentCount(), 0);
}

}  // namespace
}  // namespace outpost::test
