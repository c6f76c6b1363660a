/*
 * Drives a capsule mover through small built worlds: floor, walls, ledges, ramps, a low ceiling.
 * The fixture lays the floor before each test; a test adds solids, places the mover and calls Step
 * repeatedly with a wanted velocity. Falling and landing happen inside Step, so a mover given no
 * velocity still has to be stepped to settle. Results are read from the feet position, grounded
 * state and vertical speed.
 */
#include "platform/physics/CapsuleMover.h"

#include <gtest/gtest.h>

namespace outpost::test {
namespace {

constexpr float kStep = 0.02f;

class CapsuleMoverTest : public ::testing::Test {
 protected:
  // Box takes half sizes, so the slab is 1 m thick and its top lies at y = 0.
  void SetUp() override { Solid(ShapeDesc::Box({20, 0.5f, 20}), {0, -0.5f, 0}); }

  ColliderId Solid(const ShapeDesc& shape, Vec3 pos, Quat rot = {}) {
    ColliderDesc d;
    d.shape = shape;
    d.position = pos;
    d.rotation = rot;
    return world.Create(d);
  }
  // A ramp rising along +z: a thin slab tilted by `degrees` about x, its top edge-on at z0.
  void Ramp(float degrees, float z0) {
    float len = 6;
    // A negative angle about x lifts the +z end.
    Quat tilt = Quat::AngleAxis(-degrees, {1, 0, 0});
    Vec3 half{2, 0.05f, len / 2};
    // Half the length along the slab and half its thickness down, both in the tilted frame, put
    // the lower end of the top face at (0, 0, z0).
    Vec3 centre = Vec3{0, 0, z0} + tilt * Vec3{0, -0.05f, len / 2};
    Solid(ShapeDesc::Box(half), centre, tilt);
  }
  void Walk(CapsuleMover& m, Vec3 velocity, float seconds) {
    // Adding 0.5 rounds to the nearest count; a quotient just under a whole number would otherwise
    // lose a step.
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) m.Step(velocity, kStep);
  }

  PhysicsWorld world;
  CapsuleMoverSettings settings;
};

TEST_F(CapsuleMoverTest, FallsAndLandsOnTheFloor) {
  CapsuleMover m(world, settings, {0, 3, 0});
  m.Step({}, kStep);
  EXPECT_FALSE(m.IsGrounded());
  Walk(m, {}, 1.5f);
  EXPECT_TRUE(m.IsGrounded());
  // The mover rests up to its skin width above the floor, not exactly on it.
  EXPECT_NEAR(m.Feet().y, 0, settings.skinWidth + 0.005f);
  EXPECT_FLOAT_EQ(m.VerticalSpeed(), 0);
  float rest = m.Feet().y;
  Walk(m, {}, 1.0f);
  EXPECT_FLOAT_EQ(m.Feet().y, rest) << "standing still does not creep";
}

TEST_F(CapsuleMoverTest, WallsStopAndDiagonalsSlide) {
  Solid(ShapeDesc::Box({0.5f, 2, 10}), {3, 2, 0});  // wall face at x = 2.5
  CapsuleMover m(world, settings, {0, 0.02f, 0});
  Walk(m, {4, 0, 0}, 2);
  EXPECT_NEAR(m.Feet().x, 2.5f - settings.radius, 0.05f);
  // Stricter on the wall's side: it may stop up to 5 cm short but go no more than 1 mm in.
  EXPECT_LE(m.Feet().x, 2.5f - settings.radius + 1e-3f);
  float z0 = m.Feet().z;
  Walk(m, {3, 0, 3}, 1);
  EXPECT_NEAR(m.Feet().z - z0, 3, 0.1f) << "the part along the wall is kept";
  EXPECT_LE(m.Feet().x, 2.5f - settings.radius + 1e-3f);
}

TEST_F(CapsuleMoverTest, StepsOntoLowLedgesOnly) {
  Solid(ShapeDesc::Box({1, 0.125f, 3}), {0, 0.125f, 3});   // 0.25 m step from z = 0 to 6
  Solid(ShapeDesc::Box({1, 0.3f, 0.5f}), {0, 0.55f, 6.5f});  // then a 0.6 m block
  CapsuleMover m(world, settings, {0, 0.02f, -2});
  Walk(m, {0, 0, 3}, 1.5f);
  EXPECT_GT(m.Feet().z, 0.5f);
  EXPECT_NEAR(m.Feet().y, 0.25f, 0.04f) << "up on the ledge";
  // Another 9 m of walking would carry it far beyond the block, whose near face is at z = 6 and
  // whose top is 0.6 m above the ledge.
  Walk(m, {0, 0, 3}, 3);
  EXPECT_LT(m.Feet().z, 6.0f - settings.radius + 0.01f) << "the 0.6 m block stops it";
  EXPECT_NEAR(m.Feet().y, 0.25f, 0.04f);
}

TEST_F(CapsuleMoverTest, ClimbsGentleSlopesAndNotSteepOnes) {
  Ramp(25, 2);
  CapsuleMover m(world, settings, {0, 0.02f, 0});
  Walk(m, {0, 0, 2}, 2.5f);
  EXPECT_GT(m.Feet().z, 4.5f);
  // At z = 5 the ramp is 3 × tan 25° = 1.40 m high. The slack is needed because a round capsule
  // bottom touches a slope beside its lowest point, which leaves the feet a little above the
  // surface.
  EXPECT_NEAR(m.Feet().y, (m.Feet().z - 2) * std::tan(25 * kDegToRad), 0.12f);
  EXPECT_TRUE(m.IsGrounded());

  // A world of its own, so the gentle ramp is not in the way.
  PhysicsWorld steepWorld;
  ColliderDesc floor;
  floor.shape = ShapeDesc::Box({20, 0.5f, 20});
  floor.position = {0, -0.5f, 0};
  steepWorld.Create(floor);
  ColliderDesc wall;
  Quat tilt = Quat::AngleAxis(-60, {1, 0, 0});
  wall.shape = ShapeDesc::Box({2, 0.05f, 3});
  wall.rotation = tilt;
  wall.position = Vec3{0, 0, 2} + tilt * Vec3{0, -0.05f, 3};
  steepWorld.Create(wall);
  CapsuleMover s(steepWorld, settings, {0, 0.02f, 0});
  for (int i = 0; i < 150; ++i) s.Step({0, 0, 2}, kStep);
  // Pushing for 3 s may lift it by a step at most, not carry it up the slope.
  EXPECT_LT(s.Feet().y, settings.stepOffset + 0.05f) << "60 degrees is a wall at a 45 degree limit";
  EXPECT_LT(s.Feet().z, 2.3f);
}

TEST_F(CapsuleMoverTest, WalksOffALedgeAndFalls) {
  Solid(ShapeDesc::Box({1, 1, 1}), {0, 1, 0});  // a 2 m block
  CapsuleMover m(world, settings, {0, 2.02f, 0});
  Walk(m, {}, 0.2f);
  ASSERT_TRUE(m.IsGrounded());
  // It covers 1.8 m and the edge is 1 m away, so it has been falling for under 0.3 s. The 2 m drop
  // takes about 0.64 s, so it must still be in the air.
  Walk(m, {0, 0, 3}, 0.6f);
  EXPECT_FALSE(m.IsGrounded());
  EXPECT_LT(m.VerticalSpeed(), -1.0f);
  Walk(m, {}, 1.0f);
  EXPECT_TRUE(m.IsGrounded());
  EXPECT_NEAR(m.Feet().y, 0, 0.03f);
}

TEST_F(CapsuleMoverTest, CrouchesAndStandsOnlyWhereThereIsRoom) {
  Solid(ShapeDesc::Box({2, 0.2f, 2}), {0, 1.6f, 5});  // a ceiling 1.4 m up over z 3..7
  CapsuleMover m(world, settings, {0, 0.02f, 0});
  Walk(m, {}, 0.1f);
  Walk(m, {0, 0, 3}, 1.5f);
  EXPECT_LT(m.Feet().z, 3 - settings.radius + 0.01f) << "too tall to pass under";
  // The capsule shrinks from the top, so a crouching mover is not left hanging above the floor.
  ASSERT_TRUE(m.SetHeight(1.0f));
  EXPECT_NEAR(m.Feet().y, 0.02f, 0.02f) << "the feet stay down";
  Walk(m, {0, 0, 3}, 1.0f);
  EXPECT_GT(m.Feet().z, 4.0f);
  EXPECT_FALSE(m.SetHeight(1.8f)) << "no room to stand";
  // A refused height changes nothing; the mover stays crouched.
  EXPECT_FLOAT_EQ(m.Height(), 1.0f);
  Walk(m, {0, 0, 3}, 1.5f);
  EXPECT_TRUE(m.SetHeight(1.8f));
}

TEST_F(CapsuleMoverTest, RaysAndTriggersSeeTheCapsule) {
  CapsuleMover m(world, settings, {0, 0.02f, 0});
  PhysicsHit hit;
  ASSERT_TRUE(world.RayCast({0, 1, -5}, {0, 0, 1}, 10, hit));
  EXPECT_EQ(hit.collider, m.Collider());
  m.Teleport({3, 0.02f, 0});
  // hit is read only if the ray struck something. The collider must have moved with Teleport
  // itself, as no Step comes between.
  EXPECT_FALSE(world.RayCast({0, 1, -5}, {0, 0, 1}, 10, hit) && hit.collider == m.Collider());
}

}  // namespace
}  // namespace outpost::test
