#pragma once
// The capsule mover of the player and the soldiers, as a collider of its object: an upright
// capsule that walks on floors and slopes, steps over low ledges, slides along walls, falls,
// and crouches by changing height. Every physics step it walks at its walk velocity and,
// with gravity, falls until it stands; Move() moves it at once. Triggers and rays see it
// like any collider. The capsule ignores the object's rotation and scale.
#include <cstdint>

#include "platform/physics/CapsuleMover.h"
#include "platform/physics/Collider.h"

namespace outpost {

class CharacterMover : public Collider {
 public:
  CharacterMover() { center = {0, 1, 0}; }

  float height = 2.0f;       // standing height, caps included (m)
  float radius = 0.5f;       // metres
  float stepOffset = 0.3f;   // ledges up to this high are stepped onto (m)
  float slopeLimit = 45.0f;  // steeper surfaces are walls (degrees)
  float skinWidth = 0.02f;   // gap kept to what it touches (m)
  bool useGravity = true;
  float maxFallSpeed = 50.0f;  // m/s

  bool isGrounded = false;  // standing on walkable ground after the last move
  Vec3 velocity{};          // of the last physics step (m/s)

  // Horizontal walking velocity (m/s) used at every physics step until changed.
  void SetWalkVelocity(Vec3 v) { walk_ = {v.x, 0, v.z}; }
  Vec3 WalkVelocity() const { return walk_; }
  // Leaves the ground at `upSpeed` m/s at the next physics step, if standing then.
  void Jump(float upSpeed) { jump_ = upSpeed; }
  // Moves at once by `displacement` metres, sliding along what it meets; no gravity.
  // Returns MoveFlags (kMoveSides, kMoveAbove, kMoveBelow).
  uint8_t Move(Vec3 displacement);
  // Puts the object at `position` with no sweep, and stops any fall.
  void Teleport(Vec3 position);
  // Crouching and standing: the capsule's height with its feet kept in place. Growing fails
  // when something above is in the way.
  bool SetHeight(float newHeight);
  float CurrentHeight() const;

  ShapeDesc Shape(Vec3 scale) const override;
  ShapeKey Key(Vec3 scale) const override;

  static void Reflect(ClassBuilder<CharacterMover>& c);

 private:
  friend class PhysicsSystem;
  Vec3 walk_{};
  float jump_ = 0;
};

}  // namespace outpost
