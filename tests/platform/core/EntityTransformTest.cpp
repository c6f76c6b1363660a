// World placement read through the parents: kept between reads, it must follow every change of
// the object or of any object above it.
#include <functional>

#include "tests/platform/core/CoreFixture.h"

namespace outpost::test {
namespace {

// The world placement worked out from the local ones, parent by parent.
struct Placement {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};
// Works down from the root without using any kept value, so it can expose a stale one. With the
// root at {1, 0, 2}, the arm at {0, 1, 0} turned 90 degrees about y, and the hand at {0.5, 0,
// 0.25}, the hand's offset turns into about {0.25, 0, -0.5} and its world position is about {1.25,
// 1, 1.5}.
Placement Reference(const Entity& e) {
  if (!e.Parent()) return {e.LocalPosition(), e.LocalRotation(), e.LocalScale()};
  Placement p = Reference(*e.Parent());
  // The parent's scale is applied to the offset before its rotation. Swapping the two gives
  // another position once the scale is uneven, as with {1, 3, 0.5}.
  return {p.position + p.rotation * Scale(p.scale, e.LocalPosition()), Normalized(p.rotation * e.LocalRotation()),
          Scale(p.scale, e.LocalScale())};
}

void ExpectPlacedAsItsParentsSay(const Entity& e, const std::string& after) {
  const Placement want = Reference(e);
  EXPECT_EQ(e.Position(), want.position) << e.Name() << " after " << after;
  EXPECT_EQ(e.LossyScale(), want.scale) << e.Name() << " after " << after;
  const Quat q = e.Rotation();
  // The parts are compared without tolerance, and a quaternion with all signs flipped would fail
  // although it is the same turn. The engine therefore has to compose rotations in the same order
  // as Reference.
  EXPECT_TRUE(q.x == want.rotation.x && q.y == want.rotation.y && q.z == want.rotation.z && q.w == want.rotation.w)
      << e.Name() << " after " << after;
}

using EntityTransformTest = CoreTest;

TEST_F(EntityTransformTest, AWorldPlacementReadOnceFollowsEveryLaterMoveAboveIt) {
  World& world = engine.Objects();
  Entity* root = world.CreateEntity("Root");
  Entity* arm = world.CreateEntity("Arm", root);
  Entity* hand = world.CreateEntity("Hand", arm);
  Entity* other = world.CreateEntity("Other");
  root->SetLocalPosition({1, 0, 2});
  arm->SetLocalPosition({0, 1, 0});
  arm->SetLocalRotation(Quat::Euler(0, 90, 0));
  hand->SetLocalPosition({0.5f, 0, 0.25f});
  other->SetLocalPosition({-3, 0, 5});
  other->SetLocalScale({2, 2, 2});

  // The steps build on each other, so their order matters: the arm can go under the hand because
  // the hand has left the arm by then. Expected placements are worked out from the local values
  // after each step, so the check holds whether or not SetParent adjusts those.
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"moving the root", [&] { root->SetLocalPosition({4, 0, -1}); }},
      {"turning the root", [&] { root->SetLocalRotation(Quat::Euler(0, 30, 10)); }},
      {"scaling the middle", [&] { arm->SetLocalScale({1, 3, 0.5f}); }},
      {"placing the middle in the world", [&] { arm->SetPosition({7, 1, 7}); }},
      {"turning the middle in the world", [&] { arm->SetRotation(Quat::Euler(45, 0, 0)); }},
      {"moving the hand under another parent", [&] { hand->SetParent(other); }},
      {"moving the new parent", [&] { other->SetLocalPosition({0, 5, 0}); }},
      {"leaving the old parent alone", [&] { arm->SetLocalPosition({9, 9, 9}); }},
      {"making the hand a root", [&] { hand->SetParent(nullptr, false); }},
      {"moving the middle under the hand", [&] { arm->SetParent(hand); }},
      {"moving the hand, now on top", [&] { hand->SetLocalPosition({0, 0, 1}); }},
  };
  for (const auto& [what, step] : steps) {
    for (Entity* e : {root, arm, hand, other}) (void)e->Position();  // read, so each is kept
    step();
    // Objects the step did not touch are checked too, such as the hand after its old parent moves.
    for (Entity* e : {root, arm, hand, other}) ExpectPlacedAsItsParentsSay(*e, what);
    // A point goes through scale, then rotation, then position, and must use the same up-to-date
    // placement as the separate reads.
    EXPECT_EQ(hand->TransformPoint({1, 2, 3}), hand->Position() + hand->Rotation() * Scale(hand->LossyScale(), {1, 2, 3}))
        << what;
  }
}

// The part is read before the copy is made, so a placement kept for the source and carried into
// the copy would show up as a wrong position.
TEST_F(EntityTransformTest, ACopyIsPlacedUnderItsNewParent) {
  World& world = engine.Objects();
  Entity* model = world.CreateEntity("Model");
  Entity* part = world.CreateEntity("Part", model);
  part->SetLocalPosition({0, 1, 0});
  (void)part->Position();
  Entity* holder = world.CreateEntity("Holder");
  holder->SetLocalPosition({10, 0, 0});
  Entity* copy = world.Spawn(*model, {2, 0, 0}, Quat::Euler(0, 90, 0), holder);
  ASSERT_NE(copy, nullptr);
  Entity* copiedPart = copy->FindChild("Part");
  ASSERT_NE(copiedPart, nullptr);
  ExpectPlacedAsItsParentsSay(*copiedPart, "spawning");
  // The change has to pass two levels down, from the holder through the copy to its part, which
  // was just read under the old position.
  holder->SetLocalPosition({-10, 0, 0});
  ExpectPlacedAsItsParentsSay(*copiedPart, "moving the copy's parent");
}

}  // namespace
}  // namespace outpost::test
