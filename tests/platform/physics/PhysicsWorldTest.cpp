/*
 * Exercises PhysicsWorld from outside, through its public calls only: trigger events, collider ids
 * and refusals, ray, sphere and overlap queries, forces, kind switches, layers, sleep and
 * repeatability. Tests describe colliders with small builders, create them in a fresh world,
 * change or step it, then compare what comes back with values worked out by hand from the
 * geometry. Trigger tests turn each step's events into strings, so one comparison checks kind,
 * users and order together. Many checks deliberately run without a step after a change, because
 * queries and some events must reflect it at once.
 */
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace outpost::test {
namespace {

// Seconds per step, so 50 steps make one second; loop counts and expected speeds below are worked
// out from this.
constexpr float kStep = 0.02f;

// Takes half extents: {1, 1, 1} is a cube 2 m wide, reaching from -1 to 1 around its position.
ColliderDesc Box(Vec3 pos, Vec3 half, BodyKind kind = BodyKind::Static, uint64_t user = 0) {
  ColliderDesc d;
  d.shape = ShapeDesc::Box(half);
  d.position = pos;
  d.kind = kind;
  d.user = user;
  return d;
}

ColliderDesc Ball(Vec3 pos, float r, BodyKind kind, uint64_t user = 0) {
  ColliderDesc d;
  d.shape = ShapeDesc::Sphere(r);
  d.position = pos;
  d.kind = kind;
  d.user = user;
  return d;
}

// Events of one step as short strings: "enter 7/3" is trigger user 7, other user 3.
std::vector<std::string> Take(PhysicsWorld& w) {
  std::vector<TriggerEvent> events;
  // Must drain the world's queue: the tests call this repeatedly and expect events already taken
  // not to turn up again.
  w.TakeEvents(events);
  std::vector<std::string> out;
  for (auto& e : events) {
    // The order of events is kept, so comparing the strings also pins the order in which the world
    // reports them.
    const char* k = e.kind == TriggerEvent::Enter ? "enter " : e.kind == TriggerEvent::Stay ? "stay " : "exit ";
    out.push_back(k + std::to_string(e.triggerUser) + "/" + std::to_string(e.otherUser));
  }
  return out;
}

using Strings = std::vector<std::string>;

// Gives each test a new world with a 2 m static trigger cube at the origin, user 100. Gravity is
// off, leaving overlaps to change only where a test moves, switches or destroys something.
class TriggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ColliderDesc desc = Box({0, 0, 0}, {1, 1, 1}, BodyKind::Static, 100);
    desc.isTrigger = true;
    zone = world.Create(desc);
    world.SetGravity({0, 0, 0});
  }
  // A kinematic ball of radius 0.25, which stays where it is put. On the x axis it touches the
  // zone while its centre is within 1 + 0.25 = 1.25 m of the origin.
  ColliderId Walker(Vec3 pos, uint64_t user) { return world.Create(Ball(pos, 0.25f, BodyKind::Kinematic, user)); }
  // Returns whatever was queued before the step along with the step's own events; tests that care
  // about events raised between steps call Take first.
  Strings StepAndTake() {
    world.Step(kStep);
    return Take(world);
  }

  PhysicsWorld world;
  ColliderId zone;
};

TEST_F(TriggerTest, EnterStayEveryStepThenExitOnce) {
  ColliderId a = Walker({5, 0, 0}, 1);
  EXPECT_EQ(StepAndTake(), Strings{});
  world.SetTransform(a, {0.5f, 0, 0}, {});
  EXPECT_EQ(StepAndTake(), Strings{"enter 100/1"});
  EXPECT_EQ(StepAndTake(), Strings{"stay 100/1"});
  EXPECT_EQ(StepAndTake(), Strings{"stay 100/1"});
  world.SetTransform(a, {1.2f, 0, 0}, {});  // still touching: the ball reaches 0.95
  EXPECT_EQ(StepAndTake(), Strings{"stay 100/1"});
  world.SetTransform(a, {1.3f, 0, 0}, {});  // 5 cm clear of the zone
  EXPECT_EQ(StepAndTake(), Strings{"exit 100/1"});
  // An exit belongs to one step only; a pair that stays apart is silent afterwards.
  EXPECT_EQ(StepAndTake(), Strings{});
}

TEST_F(TriggerTest, TwoObjectsInOneZoneAreTrackedApart) {
  ColliderId a = Walker({0.5f, 0, 0}, 1);
  ColliderId b = Walker({5, 0, 0}, 2);
  EXPECT_EQ(StepAndTake(), Strings{"enter 100/1"});
  world.SetTransform(b, {-0.5f, 0, 0}, {});
  // Changes come before stays, whatever the user numbers or creation order: the newcomer 2 is
  // listed ahead of 1, which was there first. The exit of 1 below precedes the stay of 2 in the
  // same way.
  EXPECT_EQ(StepAndTake(), (Strings{"enter 100/2", "stay 100/1"}));
  // Teleport has to end an overlap just as a SetTransform out of the zone does.
  world.Teleport(a, {9, 0, 0}, {});
  EXPECT_EQ(StepAndTake(), (Strings{"exit 100/1", "stay 100/2"}));
  EXPECT_EQ(world.Overlapping(zone), std::vector<ColliderId>{b});
}

// Removing either side ends the overlap at once, with one exit and nothing after it.
TEST_F(TriggerTest, DisablingOrDestroyingEitherSideExitsOnce) {
  ColliderId a = Walker({0.5f, 0, 0}, 1);
  ColliderId b = Walker({-0.5f, 0, 0}, 2);
  // Both balls enter here; taking and dropping those two events leaves an empty queue for the
  // checks that follow.
  StepAndTake();
  world.SetEnabled(a, false);
  EXPECT_EQ(Take(world), Strings{"exit 100/1"}) << "reported without waiting for a step";
  // The exit was already handed over, so the step must not repeat it, and the other ball's overlap
  // carries on undisturbed.
  EXPECT_EQ(StepAndTake(), Strings{"stay 100/2"});
  // The ball has not moved, yet coming back counts as a new overlap: it starts with enter, not
  // stay.
  world.SetEnabled(a, true);
  EXPECT_EQ(StepAndTake(), (Strings{"enter 100/1", "stay 100/2"}));

  world.Destroy(b);
  // The exit still carries user 2 although the collider is gone, so a listener can tell who left
  // without looking up the dead id.
  EXPECT_EQ(Take(world), Strings{"exit 100/2"});
  EXPECT_FALSE(world.IsValid(b));

  world.SetEnabled(zone, false);
  EXPECT_EQ(Take(world), Strings{"exit 100/1"}) << "switching the zone off lets go of everything inside";
  EXPECT_EQ(StepAndTake(), Strings{});
  // Ball 1 never left its place, so switching the zone on again finds it as a fresh enter.
  world.SetEnabled(zone, true);
  EXPECT_EQ(StepAndTake(), Strings{"enter 100/1"});
}

// Both boxes really do overlap the zone: the first spans y from -1.5 to -0.5, the second lies
// across its middle. The silence therefore comes from being static in one case and from
// triggerEvents in the other, not from distance.
TEST_F(TriggerTest, StaticCollidersAndLevelGeometryNeverTrigger) {
  world.Create(Box({0, -1, 0}, {5, 0.5f, 5}, BodyKind::Static, 1));
  ColliderDesc floor = Box({0, 0, 0}, {5, 0.2f, 5}, BodyKind::Kinematic, 2);
  floor.triggerEvents = false;
  world.Create(floor);
  EXPECT_EQ(StepAndTake(), Strings{});
}

TEST_F(TriggerTest, LayersThatDoNotCollideDoNotTrigger) {
  ColliderDesc d = Ball({0.5f, 0, 0}, 0.25f, BodyKind::Kinematic, 1);
  d.layer = 3;
  world.Create(d);
  world.SetLayersCollide(0, 3, false);
  EXPECT_EQ(StepAndTake(), Strings{});
  // The layers are named in the opposite order on purpose: the setting belongs to the pair, so (3,
  // 0) must undo (0, 3). The ball stands still, so the next step has to notice an overlap that
  // only the layer change made possible.
  world.SetLayersCollide(3, 0, true);
  EXPECT_EQ(StepAndTake(), Strings{"enter 100/1"});
}

TEST(PhysicsWorldTest, IdsOfDestroyedCollidersStayInvalid) {
  PhysicsWorld w;
  ColliderId a = w.Create(Box({0, 0, 0}, {1, 1, 1}));
  w.Destroy(a);
  ColliderId b = w.Create(Box({0, 0, 0}, {1, 1, 1}));
  // Equal index but unequal ids: an id must hold more than its slot number, or an old id would
  // silently refer to whatever was created there next.
  EXPECT_EQ(a.index, b.index) << "the slot is reused";
  EXPECT_NE(a, b);
  EXPECT_FALSE(w.IsValid(a));
  EXPECT_TRUE(w.IsValid(b));
  // Slot and index now belong to b, so a Destroy that looked at the index alone would remove the
  // wrong collider.
  w.Destroy(a);  // a stale id changes nothing
  EXPECT_TRUE(w.IsValid(b));
  EXPECT_EQ(w.ColliderCount(), 1u);
}

// Each description has one fault, so a refusal can be put down to that fault. Create must return
// an id that tests false and also fill in the error text.
TEST(PhysicsWorldTest, BadShapesAreRefusedWithAReason) {
  PhysicsWorld w;
  auto mesh = std::make_shared<TriangleMesh>();
  struct Case {
    const char* name;
    ColliderDesc desc;
  };
  ColliderDesc flat = Box({0, 0, 0}, {1, 0, 1});
  ColliderDesc nan = Box({0, NAN, 0}, {1, 1, 1});
  ColliderDesc noTriangles;
  noTriangles.shape.kind = ShapeKind::Mesh;
  noTriangles.shape.mesh = mesh;
  // Copied from the empty mesh and then given a valid triangle, leaving the Dynamic kind as the
  // only reason to refuse it.
  ColliderDesc dynamicMesh = noTriangles;
  auto tri = std::make_shared<TriangleMesh>(TriangleMesh{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}});
  dynamicMesh.shape.mesh = tri;
  dynamicMesh.kind = BodyKind::Dynamic;
  ColliderDesc badIndex = noTriangles;
  // Two vertices allow indices 0 and 1; the third index, 2, points past the end.
  badIndex.shape.mesh = std::make_shared<TriangleMesh>(TriangleMesh{{{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}});
  ColliderDesc zeroBall = Ball({0, 0, 0}, 0, BodyKind::Static);
  for (const Case& c : {Case{"flat box", flat}, Case{"nan", nan}, Case{"empty mesh", noTriangles},
                        Case{"dynamic mesh", dynamicMesh}, Case{"bad index", badIndex}, Case{"zero ball", zeroBall}}) {
    std::string error;
    EXPECT_FALSE(w.Create(c.desc, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  // A refused description must leave nothing behind, not even a half-made collider that counts.
  EXPECT_EQ(w.ColliderCount(), 0u);
}

class QueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Three walls across +x at 2, 4 and 6 m, on layers 1, 2, 3, and a trigger in front of them.
    near = world.Create(Layered(Box({2, 0, 0}, {0.5f, 2, 2}, BodyKind::Static, 1), 1));
    mid = world.Create(Layered(Box({4, 0, 0}, {0.5f, 2, 2}, BodyKind::Static, 2), 2));
    far = world.Create(Layered(Box({6, 0, 0}, {0.5f, 2, 2}, BodyKind::Static, 3), 3));
    ColliderDesc t = Box({1, 0, 0}, {0.2f, 2, 2}, BodyKind::Static, 9);
    t.isTrigger = true;
    trigger = world.Create(t);
  }
  static ColliderDesc Layered(ColliderDesc d, int layer) {
    d.layer = layer;
    return d;
  }
  PhysicsWorld world;
  ColliderId near, mid, far, trigger;
};

TEST_F(QueryTest, RayCastReturnsTheClosestHitOnTheMaskedLayers) {
  PhysicsHit hit;
  ASSERT_TRUE(world.RayCast({0, 0.5f, 0}, {1, 0, 0}, kUnlimitedDistance, hit));
  EXPECT_EQ(hit.collider, near) << "triggers are skipped unless asked for";
  EXPECT_EQ(hit.user, 1u);
  EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 1.5f, 1e-3f);
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);

  QueryFilter f;
  // Leaving layer 1 out lets the ray pass through the nearest wall and report the next at 3.5 m.
  f.layers = LayerBit(2) | LayerBit(3);
  ASSERT_TRUE(world.RayCast({0, 0.5f, 0}, {1, 0, 0}, kUnlimitedDistance, hit, f));
  EXPECT_EQ(hit.collider, mid);
  f.layers = LayerBit(3);
  ASSERT_TRUE(world.RayCast({0, 0.5f, 0}, {1, 0, 0}, kUnlimitedDistance, hit, f));
  EXPECT_EQ(hit.collider, far);
  EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
  // The far wall's face is at 5.5 m, 0.1 m beyond this limit.
  EXPECT_FALSE(world.RayCast({0, 0.5f, 0}, {1, 0, 0}, 5.4f, hit, f)) << "a bounded ray stops short";
  f.layers = LayerBit(5);
  EXPECT_FALSE(world.RayCast({0, 0.5f, 0}, {1, 0, 0}, kUnlimitedDistance, hit, f));

  QueryFilter withTriggers;
  withTriggers.hitTriggers = true;
  ASSERT_TRUE(world.RayCast({0, 0.5f, 0}, {1, 0, 0}, kUnlimitedDistance, hit, withTriggers));
  // With triggers let in, the zone's face at 0.8 m beats the wall at 1.5 m; the closest hit wins
  // whichever sort it is.
  EXPECT_EQ(hit.collider, trigger);

  QueryFilter ignoring;
  ignoring.ignore = near;
  ASSERT_TRUE(world.RayCast({0, 0.5f, 0}, {1, 0, 0}, kUnlimitedDistance, hit, ignoring));
  EXPECT_EQ(hit.collider, mid);

  world.SetEnabled(near, false);
  ASSERT_TRUE(world.RayCast({0, 0.5f, 0}, {1, 0, 0}, kUnlimitedDistance, hit));
  EXPECT_EQ(hit.collider, mid) << "a disabled collider is not hit";
}

TEST_F(QueryTest, LineSphereAndOverlapQueries) {
  PhysicsHit hit;
  // LineCast takes an end point rather than a direction and length: stopping at x = 1.4 falls 0.1
  // m short of the first wall.
  EXPECT_FALSE(world.LineCast({0, 0.5f, 0}, {1.4f, 0.5f, 0}, hit));
  ASSERT_TRUE(world.LineCast({0, 0.5f, 0}, {3, 0.5f, 0}, hit));
  EXPECT_EQ(hit.collider, near);

  // A sphere cast passing above the walls' tops by less than its radius still hits.
  ASSERT_TRUE(world.SphereCast({0, 2.3f, 0}, 0.5f, {1, 0, 0}, 10, hit));
  EXPECT_EQ(hit.collider, near);
  // The same path without a radius runs 0.3 m above the wall tops at y = 2 and misses; the 0.5 m
  // sphere reaches down past them.
  EXPECT_FALSE(world.RayCast({0, 2.3f, 0}, {1, 0, 0}, 10, hit));

  std::vector<ColliderId> found;
  // The sphere spans x from 2.4 to 3.6 and dips 0.1 m into each wall beside the gap, which runs
  // from 2.5 to 3.5.
  world.OverlapSphere({3, 0, 0}, 0.6f, found);
  EXPECT_EQ(found, (std::vector<ColliderId>{near, mid}));
  // The vector still holds the two walls from the last query, so this also checks that a query
  // replaces the old contents instead of adding to them.
  world.OverlapSphere({3, 0, 0}, 0.4f, found);
  EXPECT_TRUE(found.empty()) << "the gap between two walls";
  QueryFilter f;
  f.hitTriggers = true;
  // Reaches x = 1.0: inside the trigger, which starts at 0.8, but short of the wall at 1.5.
  world.OverlapSphere({0.5f, 0, 0}, 0.5f, found, f);
  EXPECT_EQ(found, std::vector<ColliderId>{trigger});
}

// A ray for static colliders only must see every static one, whether it has rested for a
// while, was just made, moved, or turned static, and never a moving one.
TEST(PhysicsWorldTest, StaticOnlyRaysSeeStaticCollidersThroughEveryChange) {
  // Each part of the test has its own lane along z (0, 4, 8, 12, 16), far enough apart that a ray
  // down one lane cannot meet a box in another. Most changes are queried twice, at once and again
  // after five steps, since both answers must agree.
  PhysicsWorld world;
  QueryFilter statics;
  statics.staticOnly = true;
  // Casts 10 m along +x and returns the user number of what it meets. Zero means no hit, which is
  // why the boxes are numbered from 1.
  auto firstHit = [&](Vec3 from, const QueryFilter& f) {
    PhysicsHit hit;
    return world.LineCast(from, from + Vec3{10, 0, 0}, hit, f) ? hit.user : 0u;
  };
  const ColliderId resting = world.Create(Box({5, 0, 0}, {0.5f, 1, 1}, BodyKind::Static, 1));
  const ColliderId mover = world.Create(Box({3, 0, 4}, {0.5f, 1, 1}, BodyKind::Kinematic, 2));
  for (int i = 0; i < 5; ++i) world.Step(kStep);
  EXPECT_EQ(firstHit({0, 0, 0}, statics), 1u);
  EXPECT_EQ(firstHit({0, 0, 4}, statics), 0u) << "a kinematic collider is not static";
  EXPECT_EQ(firstHit({0, 0, 4}, QueryFilter{}), 2u);

  // No step comes between the move and the two rays below: the box must be found in its new lane
  // and be gone from its old one straight away.
  world.Teleport(resting, {4, 0, 12}, Quat{});
  EXPECT_EQ(firstHit({0, 0, 12}, statics), 1u) << "moved this step";
  EXPECT_EQ(firstHit({0, 0, 0}, statics), 0u) << "gone from where it was";
  for (int i = 0; i < 5; ++i) world.Step(kStep);
  EXPECT_EQ(firstHit({0, 0, 12}, statics), 1u);
  world.Create(Box({2, 0, 8}, {0.5f, 1, 1}, BodyKind::Static, 3));
  EXPECT_EQ(firstHit({0, 0, 8}, statics), 3u) << "made this step";
  for (int i = 0; i < 5; ++i) world.Step(kStep);
  EXPECT_EQ(firstHit({0, 0, 8}, statics), 3u);
  world.SetKind(mover, BodyKind::Static);
  EXPECT_EQ(firstHit({0, 0, 4}, statics), 2u) << "turned static";
  for (int i = 0; i < 5; ++i) world.Step(kStep);
  EXPECT_EQ(firstHit({0, 0, 4}, statics), 2u);
  world.SetKind(mover, BodyKind::Kinematic);
  EXPECT_EQ(firstHit({0, 0, 4}, statics), 0u) << "no longer static";

  ColliderDesc zone = Box({1, 0, 16}, {0.2f, 1, 1}, BodyKind::Static, 4);
  zone.isTrigger = true;
  world.Create(zone);
  world.Create(Box({3, 0, 16}, {0.5f, 1, 1}, BodyKind::Static, 5));
  for (int i = 0; i < 5; ++i) world.Step(kStep);
  // Copied from statics, so staticOnly stays set. The trigger's face at x = 0.8 lies before the
  // wall's at 2.5, and hitTriggers alone decides which is returned.
  QueryFilter staticsAndZones = statics;
  staticsAndZones.hitTriggers = true;
  EXPECT_EQ(firstHit({0, 0, 16}, statics), 5u);
  EXPECT_EQ(firstHit({0, 0, 16}, staticsAndZones), 4u) << "a static trigger, asked for";
}

// Rays meet boxes, spheres and capsules where they are, to a hair, placed off centre and
// turned too; a ray that starts inside a shape does not see it.
TEST(PhysicsWorldTest, RaysMeetShapesExactly) {
  // The turned box's 2 m half size then lies along x, so its face is met at 5 - 2 = 3 m instead of
  // 4.5.
  const Quat quarter = Quat::Euler(0, 90, 0);  // about y: the box's x and z sizes swap
  struct Case {
    const char* what;
    ShapeDesc shape;
    Vec3 at;
    Quat turn;
    Vec3 from, to;
    float distance;  // < 0: no hit
    Vec3 normal;
  };
  // Pythagoras gives half the chord, sqrt(0.24) or about 0.49; the ray starts 5 m before the
  // centre, so it hits at about 4.51 m.
  const float side = 5 - std::sqrt(0.25f - 0.01f);  // a ball of 0.5 m met 0.1 m off its centre line
  // The capsules' 1.6 m is the full length, caps included: the ends lie 0.8 m from the middle and
  // the cap centres 0.8 - 0.3 = 0.5 m. A ray at height 0.75 thus passes 0.25 above a cap centre
  // and hits at 5 - sqrt(0.09 - 0.0625), about 4.83 m, while one at 0.81 misses by a centimetre.
  const Case cases[] = {
      {"ball, off centre line", ShapeDesc::Sphere(0.5f), {0, 0, 0}, Quat{}, {-5, 0.1f, 0}, {5, 0.1f, 0}, side,
       {-std::sqrt(0.24f) / 0.5f, 0.2f, 0}},
      {"ball grazed", ShapeDesc::Sphere(0.5f), {0, 0, 0}, Quat{}, {-5, 0.51f, 0}, {5, 0.51f, 0}, -1, {}},
      {"ball from inside", ShapeDesc::Sphere(0.5f), {0, 0, 0}, Quat{}, {0.1f, 0, 0}, {5, 0, 0}, -1, {}},
      {"ball off the shape's centre", ShapeDesc::Sphere(0.5f, {0, 1, 0}), {0, 0, 0}, Quat{}, {-5, 1, 0}, {5, 1, 0}, 4.5f,
       {-1, 0, 0}},
      {"ball out of reach", ShapeDesc::Sphere(0.5f), {0, 0, 0}, Quat{}, {-5, 0, 0}, {-1, 0, 0}, -1, {}},
      {"box face", ShapeDesc::Box({0.5f, 1, 2}), {0, 0, 0}, Quat{}, {-5, 0.3f, 1.5f}, {5, 0.3f, 1.5f}, 4.5f, {-1, 0, 0}},
      {"box from above", ShapeDesc::Box({0.5f, 1, 2}), {0, 0, 0}, Quat{}, {0.2f, 5, 0}, {0.2f, -5, 0}, 4, {0, 1, 0}},
      {"turned box", ShapeDesc::Box({0.5f, 1, 2}), {0, 0, 0}, quarter, {-5, 0, 0}, {5, 0, 0}, 3, {-1, 0, 0}},
      {"box from inside", ShapeDesc::Box({0.5f, 1, 2}), {0, 0, 0}, Quat{}, {0, 0, 0}, {5, 0, 0}, -1, {}},
      {"box passed by", ShapeDesc::Box({0.5f, 1, 2}), {0, 0, 0}, Quat{}, {-5, 1.2f, 0}, {5, 1.2f, 0}, -1, {}},
      {"capsule side", ShapeDesc::Capsule(0.3f, 1.6f, 1), {0, 0, 0}, Quat{}, {-5, 0.2f, 0}, {5, 0.2f, 0}, 4.7f,
       {-1, 0, 0}},
      {"capsule cap", ShapeDesc::Capsule(0.3f, 1.6f, 1), {0, 0, 0}, Quat{}, {0, 5, 0}, {0, -5, 0}, 4.2f, {0, 1, 0}},
      {"capsule cap, off axis", ShapeDesc::Capsule(0.3f, 1.6f, 1), {0, 0, 0}, Quat{}, {-5, 0.75f, 0}, {5, 0.75f, 0},
       5 - std::sqrt(0.09f - 0.0625f), {-std::sqrt(0.0275f) / 0.3f, 0.25f / 0.3f, 0}},
      {"capsule along x, placed", ShapeDesc::Capsule(0.3f, 1.6f, 0), {10, 0, 0}, Quat{}, {10.6f, 0, -5}, {10.6f, 0, 5},
       5 - std::sqrt(0.09f - 0.01f), {0.1f / 0.3f, 0, -std::sqrt(0.08f) / 0.3f}},
      {"capsule from inside", ShapeDesc::Capsule(0.3f, 1.6f, 1), {0, 0, 0}, Quat{}, {0, 0.6f, 0}, {5, 0.6f, 0}, -1, {}},
      {"capsule past its end", ShapeDesc::Capsule(0.3f, 1.6f, 1), {0, 0, 0}, Quat{}, {-5, 0.81f, 0}, {5, 0.81f, 0}, -1,
       {}},
  };
  for (const Case& c : cases) {
    // A world per case keeps shapes that share the origin from getting in each other's way.
    PhysicsWorld world;
    ColliderDesc d;
    d.shape = c.shape;
    d.position = c.at;
    d.rotation = c.turn;
    ASSERT_TRUE(world.Create(d)) << c.what;
    PhysicsHit hit;
    const bool met = world.LineCast(c.from, c.to, hit);
    if (c.distance < 0) {
      EXPECT_FALSE(met) << c.what << ": hit at " << hit.distance;
      // After a miss there is no hit point or normal to compare.
      continue;
    }
    ASSERT_TRUE(met) << c.what;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
    EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-3f) << c.what;
    EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-3f) << c.what;
    EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-3f) << c.what;
    // Works out the hit point independently, as a share of the segment: for a hit at 4.5 m on a 10
    // m line from x = -5, that is -5 + 10 * 0.45 = -0.5.
    const Vec3 along = c.from + (c.to - c.from) * (c.distance / Distance(c.from, c.to));
    EXPECT_NEAR(Distance(hit.point, along), 0, 1e-4f) << c.what;
  }
}

TEST(PhysicsWorldTest, ExplosionImpulseFallsOffWithDistanceAndLifts) {
  PhysicsWorld w;
  w.SetGravity({0, 0, 0});
  const float radius = 8, force = 10, mass = 2;
  std::vector<ColliderId> bodies;
  // Three balls inside the 8 m radius and one outside it.
  for (float d : {2.0f, 4.0f, 6.0f, 9.0f}) {
    ColliderDesc b = Ball({d, 0, 0}, 0.25f, BodyKind::Dynamic);
    b.mass = mass;
    bodies.push_back(w.Create(b));
  }
  // No step follows: an impulse must show in the velocity immediately.
  for (ColliderId id : bodies) w.AddExplosionForce(id, force, {0, 0, 0}, radius, 0, ForceMode::Impulse);
  for (size_t i = 0; i < 3; ++i) {
    float d = 2.0f * static_cast<float>(i + 1);
    Vec3 v = w.LinearVelocity(bodies[i]);
    // The fall-off is linear: at 2, 4 and 6 m the shares are 0.75, 0.5 and 0.25, which with 10 of
    // impulse on mass 2 gives 3.75, 2.5 and 1.25 m/s.
    EXPECT_NEAR(v.x, force * (1 - d / radius) / mass, 1e-4f) << "at " << d << " m";
    EXPECT_NEAR(v.y, 0, 1e-5f);
  }
  EXPECT_EQ(w.LinearVelocity(bodies[3]), Vec3{}) << "beyond the radius";

  // The upward modifier lowers the apparent centre: a body level with the blast goes up too.
  ColliderDesc b = Ball({0, 10, 3}, 0.25f, BodyKind::Dynamic);
  ColliderId lifted = w.Create(b);
  // Strength comes from the true 3 m of a 6 m radius, so half of 10. Direction comes from a centre
  // moved 3 m down, so it points equally up and along z.
  w.AddExplosionForce(lifted, 10, {0, 10, 0}, 6, 3, ForceMode::Impulse);
  Vec3 v = w.LinearVelocity(lifted);
  EXPECT_NEAR(v.y, v.z, 1e-4f) << "3 m out, 3 m lower: 45 degrees";
  EXPECT_NEAR(Length(v), 10 * 0.5f, 1e-3f) << "the fall-off uses the true distance";
}

TEST(PhysicsWorldTest, ForceModeForceActsOverOneStep) {
  PhysicsWorld w;
  w.SetGravity({0, 0, 0});
  ColliderId id = w.Create(Ball({0, 0, 0}, 0.5f, BodyKind::Dynamic));
  w.AddForce(id, {50, 0, 0}, ForceMode::Force);
  w.Step(kStep);
  // 50 over 0.02 s on a body of the default mass gives 1 m/s. Were the force kept, the second step
  // would bring it to 2.
  EXPECT_NEAR(w.LinearVelocity(id).x, 50 * kStep, 1e-4f);
  w.Step(kStep);
  EXPECT_NEAR(w.LinearVelocity(id).x, 50 * kStep, 1e-4f) << "a force lasts one step";
}

TEST(PhysicsWorldTest, KinematicDynamicSwitchKeepsTheBodyWhereItIs) {
  PhysicsWorld w;
  ColliderId gun = w.Create(Box({0, 10, 0}, {0.3f, 0.1f, 0.1f}, BodyKind::Kinematic));
  for (int i = 0; i < 10; ++i) w.Step(kStep);
  EXPECT_FLOAT_EQ(w.Position(gun).y, 10) << "kinematic: gravity does nothing";

  w.SetKind(gun, BodyKind::Dynamic);  // dropped
  for (int i = 0; i < 25; ++i) w.Step(kStep);
  float fallen = w.Position(gun).y;
  // Half a second of ordinary gravity gives a drop of about 1.2 m and a speed of about 4.9 m/s;
  // the limits leave room for how the steps are integrated.
  EXPECT_LT(fallen, 9.0f);
  EXPECT_LT(w.LinearVelocity(gun).y, -4.0f);

  w.SetKind(gun, BodyKind::Kinematic);  // picked up again
  EXPECT_EQ(w.LinearVelocity(gun), Vec3{});
  // The step matters: a target position left over from the earlier kinematic phase, at height 10,
  // would pull the body only once the world moves on.
  w.Step(kStep);
  EXPECT_FLOAT_EQ(w.Position(gun).y, fallen) << "no snap back to where it started";
  w.SetTransform(gun, {1, 5, 0}, {});
  w.Step(kStep);
  EXPECT_EQ(w.Position(gun), (Vec3{1, 5, 0}));

  w.SetKind(gun, BodyKind::Dynamic);
  // The last move covered nearly 4 m in one step, almost 200 m/s if read as speed. None of that
  // may carry over into the dynamic body.
  EXPECT_EQ(w.LinearVelocity(gun), Vec3{}) << "a body let go starts at rest";
  w.Step(kStep);
  EXPECT_LT(w.Position(gun).y, 5.0f);
}

TEST(PhysicsWorldTest, BodiesLandOnFloorsOfCollidingLayersOnly) {
  PhysicsWorld w;
  ColliderDesc floor = Box({0, -0.5f, 0}, {10, 0.5f, 10});
  floor.layer = 2;
  w.Create(floor);
  ColliderDesc a = Ball({-2, 1, 0}, 0.5f, BodyKind::Dynamic);
  ColliderDesc b = Ball({2, 1, 0}, 0.5f, BodyKind::Dynamic);
  b.layer = 4;
  ColliderId lands = w.Create(a), falls = w.Create(b);
  // Set after the colliders exist but before the first step. The other ball keeps its default
  // layer and so still meets the floor.
  w.SetLayersCollide(2, 4, false);
  for (int i = 0; i < 100; ++i) w.Step(kStep);
  // The floor's top is at y = 0, so a ball at rest has its centre one radius above it. In the same
  // two seconds the other ball falls well past -5.
  EXPECT_NEAR(w.Position(lands).y, 0.5f, 0.02f);
  EXPECT_LT(w.Position(falls).y, -5.0f);
}

TEST(PhysicsWorldTest, ASleepingBodyWakesForAnImpulse) {
  PhysicsWorld w;
  w.Create(Box({0, -0.5f, 0}, {10, 0.5f, 10}));
  ColliderId crate = w.Create(Box({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Dynamic));
  // The crate starts exactly on the floor and should settle soon; 300 steps, or 6 s, is only a
  // bound that keeps a crate that never sleeps from hanging the test.
  for (int i = 0; i < 300 && !w.IsSleeping(crate); ++i) w.Step(kStep);
  ASSERT_TRUE(w.IsSleeping(crate));
  w.AddForce(crate, {0, 0, 20}, ForceMode::VelocityChange);
  w.Step(kStep);
  // At 20 m/s one step covers 0.4 m, so 0.1 leaves room for friction while still proving that the
  // crate moved in the very first step.
  EXPECT_GT(w.Position(crate).z, 0.1f);
}

// Two worlds fed the same steps end in the same state, to the bit.
TEST(PhysicsWorldTest, SteppingIsRepeatable) {
  auto run = [] {
    PhysicsWorld w;
    w.Create(Box({0, -0.5f, 0}, {10, 0.5f, 10}));
    std::vector<ColliderId> ids;
    // A tower of 1 m crates with 0.1 m gaps, shifted sideways by 0, 0.1 or 0.2 m in turn, so that
    // they drop onto each other off centre and the result depends on many contacts.
    for (int i = 0; i < 20; ++i)
      ids.push_back(w.Create(Box({0.1f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i), 0},
                                 {0.5f, 0.5f, 0.5f}, BodyKind::Dynamic)));
    for (int s = 0; s < 200; ++s) w.Step(kStep);
    std::vector<float> state;
    for (ColliderId id : ids) {
      Vec3 p = w.Position(id);
      Quat q = w.Rotation(id);
      // Seven numbers per crate, in creation order, so both runs line up value by value.
      state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return state;
  };
  // Compared with exact equality, no tolerance, since the smallest difference in a step can grow
  // through later contacts. A NaN anywhere would fail as well, as it never equals itself.
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace outpost::test
