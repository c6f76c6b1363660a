/*
 * Runs one set of walking checks against two crowd types through a typed fixture. For either type
 * the suite builds the yard's mesh once, and a new holder with an empty crowd is made for every
 * test. A test adds agents, gives them destinations and moves time on through RunUntil, then reads
 * positions, distances and arrival back from the crowd. Destinations and warps are expected to
 * show in the queries at once, before any Update.
 */
#include "platform/nav/NavCrowd.h"

#include <gtest/gtest.h>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshExport.h"
#include "platform/nav/NavPolyCrowd.h"
#include "tests/platform/nav/NavFixture.h"

namespace outpost::test {
namespace {

constexpr float kStep = 0.02f;

// The rules hold for both crowds: the navigation library's (NavCrowd) and the one a build
// without it walks with (NavPolyCrowd, on the surface exported from the same mesh).
struct LibraryCrowd {
  explicit LibraryCrowd(const NavMesh& mesh) : crowd(mesh) {}
  NavCrowd crowd;
};
struct PortableCrowd {
  // Members are initialised in the order they are declared, and crowd's constructor is given
  // surface's address, so surface has to stay declared above crowd.
  explicit PortableCrowd(const NavMesh& mesh) : surface(Export(mesh)), crowd(&surface, 256, 1.5f) {}
  static NavPolyMesh Export(const NavMesh& mesh) {
    NavPolyMesh::Data data;
    NavPolyMesh out;
    std::string error;
    // Set runs only if the export succeeded, because && stops at the first false. EXPECT is used
    // since ASSERT cannot return from a function that yields a value; after a failure the unset
    // surface is still returned.
    EXPECT_TRUE(ExportNavPolyMesh(mesh, data, error) && out.Set(std::move(data), error)) << error;
    return out;
  }
  NavPolyMesh surface;
  NavPolyCrowd crowd;
};

template <class Crowd>
class NavCrowdTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A static member of a class template exists once per crowd type, so the mesh is built twice
    // in a full run and shared by the tests of one type.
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
    // done() is asked before each Update, so a callback can also sample the agents on the way. It
    // is not asked again after the last Update when the time runs out, which is why tests repeat
    // HasArrived afterwards.
    float t = 0;
    for (; t < seconds && !done(); t += kStep) crowd.Update(kStep);
    return t;
  }

  static NavMesh* mesh;
  Crowd holder{*mesh};
  // An alias for the holder's crowd, whichever type that is; holder must be declared first. Tests
  // reach it through this-> because the base class depends on the type parameter.
  decltype(holder.crowd)& crowd = holder.crowd;
};
template <class Crowd>
NavMesh* NavCrowdTest<Crowd>::mesh = nullptr;
using Crowds = ::testing::Types<LibraryCrowd, PortableCrowd>;
TYPED_TEST_SUITE(NavCrowdTest, Crowds);

TYPED_TEST(NavCrowdTest, WalksAroundTheWallAndStopsWithinItsStoppingDistance) {
  NavAgentParams p;
  p.stoppingDistance = 1.0f;
  NavAgentId a = this->crowd.Add({-5, 0, 0}, p);
  ASSERT_TRUE(a);
  ASSERT_TRUE(this->crowd.SetDestination(a, {5, 0, 0}));
  bool throughWall = false;
  float t = this->RunUntil(
      [&] {
        Vec3 pos = this->crowd.Position(a);
        // The wall covers x within 0.5 and z within 6. At about 3.5 m/s a step of 0.02 s moves
        // 0.07 m, so an agent cannot cross the 1 m thickness between two samples.
        if (std::fabs(pos.x) < 0.5f && std::fabs(pos.z) < 6.0f) throughWall = true;
        return this->crowd.HasArrived(a);
      },
      20);
  ASSERT_TRUE(this->crowd.HasArrived(a)) << "after " << t << " s at " << this->crowd.Position(a).x << ", " << this->crowd.Position(a).z;
  EXPECT_FALSE(throughWall);
  Vec3 stop = this->crowd.Position(a);
  EXPECT_LE(Distance(stop, {5, 0, 0}), 1.0f + 0.1f);
  EXPECT_GT(Distance(stop, {5, 0, 0}), 0.5f) << "it stopped at the stopping distance, not at the goal";
  // Arrival drops the path, yet the remaining distance below still has to report the straight way
  // to the goal, about 1 m here.
  EXPECT_FALSE(this->crowd.HasPath(a));
  this->RunUntil([] { return false; }, 1);
  EXPECT_LT(Distance(this->crowd.Position(a), stop), 0.05f) << "and stays stopped";
  EXPECT_NEAR(this->crowd.RemainingDistance(a), Distance(this->crowd.Position(a), {5, 0, 0}), 0.05f);
}

TYPED_TEST(NavCrowdTest, RemainingDistanceIsThePathLengthAroundTheWall) {
  auto alongCorners = [&](NavAgentId id) {
    std::vector<Vec3> corners = this->crowd.PathCorners(id);
    return NavMesh::PathLength(corners);
  };
  NavAgentId a = this->crowd.Add({-5, 0, 0}, {});
  ASSERT_TRUE(this->crowd.SetDestination(a, {5, 0, 0}));
  float planned = this->crowd.RemainingDistance(a);
  EXPECT_NEAR(planned, alongCorners(a), 0.01f) << "known as soon as the destination is set";
  // From (-5, 0) to the wall's end at (0, 6) is sqrt(25 + 36) = 7.81 m, and the same again to the
  // goal: 15.62 m, less 0.5 m of slack. The straight line would be 10 m.
  EXPECT_GT(planned, 2 * std::sqrt(25.0f + 36.0f) - 0.5f) << "around an end of the wall, not through it";
  std::vector<Vec3> corners;
  ASSERT_TRUE(this->mesh->FindPath({-5, 0, 0}, {5, 0, 0}, corners));
  // Start and goal lie on the wall's middle line, so both ways round are equally good and the two
  // searches may pick different ones.
  EXPECT_NEAR(planned, NavMesh::PathLength(corners), 0.6f) << "either way round";

  this->RunUntil([] { return false; }, 2);
  float left = this->crowd.RemainingDistance(a);
  EXPECT_NEAR(left, alongCorners(a), 0.01f);
  // About speed × time gone, less the start-up.
  EXPECT_LT(left, planned - 3.5f * 2 + 1.0f);
  EXPECT_GT(left, planned - 3.5f * 2 - 0.2f);
  EXPECT_EQ(this->crowd.RemainingDistance({}), 0);
}

TYPED_TEST(NavCrowdTest, AnUnreachableDestinationLeadsToTheNearestReachablePoint) {
  NavAgentId a = this->crowd.Add({-5, 0, 0}, {});
  // SetDestination accepts a goal that cannot be reached; that the path falls short is told by
  // IsPathPartial.
  ASSERT_TRUE(this->crowd.SetDestination(a, {10, 3, 10}));  // on top of the platform
  EXPECT_TRUE(this->crowd.IsPathPartial(a));
  Vec3 end = this->crowd.PathEnd(a);
  EXPECT_LT(end.y, 0.5f);
  this->RunUntil([&] { return this->crowd.HasArrived(a); }, 20);
  ASSERT_TRUE(this->crowd.HasArrived(a));
  Vec3 pos = this->crowd.Position(a);
  EXPECT_LT(Distance(pos, end), 0.1f);
  EXPECT_LT(Distance({pos.x, 0, pos.z}, {10, 0, 10}), 3.0f);

  // A destination inside the wall: the agent goes to the mesh beside it.
  ASSERT_TRUE(this->crowd.SetDestination(a, {0, 1, 0}));
  // The point lies in the middle of the wall, so either side is a fair answer and just the size of
  // x is checked.
  EXPECT_GT(std::fabs(this->crowd.PathEnd(a).x), 0.5f);
}

TYPED_TEST(NavCrowdTest, AStoppedAgentHaltsAndWalksOnWhenLetGo) {
  NavAgentId a = this->crowd.Add({-10, 0, -10}, {});
  ASSERT_TRUE(this->crowd.SetDestination(a, {-10, 0, 10}));
  this->RunUntil([] { return false; }, 1);
  this->crowd.SetStopped(a, true);
  Vec3 held = this->crowd.Position(a);
  float remaining = this->crowd.RemainingDistance(a);
  this->RunUntil([] { return false; }, 1);
  // Stopping takes effect without coasting: the agent may drift no more than 1 cm from where it
  // was told to halt.
  EXPECT_LT(Distance(this->crowd.Position(a), held), 0.01f);
  EXPECT_NEAR(this->crowd.RemainingDistance(a), remaining, 0.01f) << "the path is kept";
  this->crowd.SetStopped(a, false);
  this->RunUntil([] { return false; }, 1);
  EXPECT_GT(this->crowd.Position(a).z, held.z + 2);
}

TYPED_TEST(NavCrowdTest, AgentsCrossingHeadOnPassEachOther) {
  NavAgentId a = this->crowd.Add({-8, 0, -10}, {});
  NavAgentId b = this->crowd.Add({8, 0, -10}, {});
  ASSERT_TRUE(this->crowd.SetDestination(a, {8, 0, -10}));
  ASSERT_TRUE(this->crowd.SetDestination(b, {-8, 0, -10}));
  // Starts above any distance possible in the yard, whose diagonal is about 42 m, so the first
  // sample replaces it.
  float closest = 100;
  this->RunUntil(
      [&] {
        closest = std::min(closest, Distance(this->crowd.Position(a), this->crowd.Position(b)));
        return this->crowd.HasArrived(a) && this->crowd.HasArrived(b);
      },
      20);
  EXPECT_TRUE(this->crowd.HasArrived(a));
  EXPECT_TRUE(this->crowd.HasArrived(b));
  EXPECT_GT(closest, 0.8f) << "two 0.5 m agents kept (nearly) clear of each other";
}

TYPED_TEST(NavCrowdTest, WarpMovesTheAgentAndKeepsItsDestination) {
  NavAgentId a = this->crowd.Add({-10, 0, -10}, {});
  ASSERT_TRUE(this->crowd.SetDestination(a, {-10, 0, 10}));
  ASSERT_TRUE(this->crowd.Warp(a, {-10, 0, 5}));
  EXPECT_NEAR(this->crowd.Position(a).z, 5, 0.01f);
  // From z = 5 to z = 10 is 5 m. A path still measured from the old place would give 20 m.
  EXPECT_NEAR(this->crowd.RemainingDistance(a), 5, 0.1f);
  this->crowd.Remove(a);
  // After Remove the old id is refused by later calls instead of reaching some other agent.
  EXPECT_FALSE(this->crowd.IsValid(a));
  EXPECT_FALSE(this->crowd.SetDestination(a, {0, 0, 0}));
  EXPECT_EQ(this->crowd.AgentCount(), 0);
}

}  // namespace
}  // namespace outpost::test
