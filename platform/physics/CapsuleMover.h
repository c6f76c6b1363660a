#pragma once
// A kinematic capsule that walks through a PhysicsWorld: it sweeps its shape along each move
// and slides along what it meets, climbs slopes up to a limit, steps over ledges up to a
// height, falls under gravity, and changes height to crouch. It owns one kinematic collider
// in the world, so rays, triggers and dynamic bodies see it.
//
// Positions are the capsule's feet: the lowest point of its bottom cap.
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsWorld.h"

namespace outpost {

struct CapsuleMoverSettings {
  float radius = 0.4f;         // metres
  float height = 1.8f;         // metres, caps included (at least twice the radius)
  float stepOffset = 0.3f;     // metres: ledges up to this high are stepped onto
  float slopeLimit = 45.0f;    // degrees: steeper surfaces are walls
  float skinWidth = 0.02f;     // metres kept between the capsule and whatever it touches
  float maxFallSpeed = 50.0f;  // metres per second
  int layer = 0;
  LayerMask collideWith = kAllLayers;  // further narrowed by the world's layer matrix
  uint64_t user = 0;                   // given to the capsule's collider
};

// What a move touched.
enum MoveFlags : uint8_t { kMoveNone = 0, kMoveSides = 1, kMoveAbove = 2, kMoveBelow = 4 };

class CapsuleMover {
 public:
  CapsuleMover(PhysicsWorld& world, const CapsuleMoverSettings& settings, Vec3 feet);
  ~CapsuleMover();
  CapsuleMover(const CapsuleMover&) = delete;
  CapsuleMover& operator=(const CapsuleMover&) = delete;

  // Moves by `displacement` metres, sliding along obstacles. No gravity. Returns MoveFlags.
  uint8_t Move(Vec3 displacement);
  // One fixed step of `dt` seconds: walks at the horizontal part of `walkVelocity` (m/s)
  // and, with gravity, falls until it stands on walkable ground. Returns MoveFlags.
  uint8_t Step(Vec3 walkVelocity, float dt, bool useGravity = true);
  // Puts the feet at `feet` with no sweep, and stops any fall.
  void Teleport(Vec3 feet);

  Vec3 Feet() const { return center_ - Vec3{0, height_ * 0.5f, 0}; }
  Vec3 Center() const { return center_; }
  bool IsGrounded() const { return grounded_; }
  Vec3 GroundNormal() const { return groundNormal_; }
  Vec3 Velocity() const { return velocity_; }  // of the last Step, m/s
  float VerticalSpeed() const { return verticalSpeed_; }
  void SetVerticalSpeed(float v) { verticalSpeed_ = v; }

  // Changes the height with the feet kept in place. Growing fails (and changes nothing)
  // when something above is in the way.
  bool SetHeight(float height);
  float Height() const { return height_; }
  float Radius() const { return settings_.radius; }

  // Step offset, slope limit, skin width and fall speed may change at any time.
  CapsuleMoverSettings& Settings() { return settings_; }
  ColliderId Collider() const { return collider_; }

 private:
  ShapeDesc Shape(float height) const;
  QueryFilter Filter() const;
  bool Sweep(Vec3 from, Vec3 to, PhysicsHit& hit) const;
  bool Walkable(Vec3 normal) const;
  void Depenetrate();
  // A cap resting on the edge of a walkable top: the contact's normal leans, but the surface
  // just past the contact is flat enough to stand on (it says so in `ground`).
  bool EdgeSupport(const PhysicsHit& hit, Vec3& ground) const;
  // Moves the centre along `motion`, sliding along what it meets; walls are surfaces too
  // steep to walk, and only their horizontal direction stops the move.
  void Slide(Vec3 motion, uint8_t& flags);
  // One try at a move from the current centre, lifted by the step offset or not. False when
  // the lifted try would end higher than a step.
  bool Attempt(bool lift, bool wasGrounded, Vec3 across, float dy, uint8_t& flags);

  PhysicsWorld& world_;
  CapsuleMoverSettings settings_;
  ColliderId collider_;
  Vec3 center_{};
  float height_ = 1.8f;
  bool grounded_ = false;
  Vec3 groundNormal_ = Vec3::Up();
  Vec3 velocity_{};
  float verticalSpeed_ = 0;
};

}  // namespace outpost
