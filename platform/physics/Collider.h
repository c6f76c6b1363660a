#pragma once
// The base of every collider component: a shape on its object that blocks, is hit by
// queries, or (as a trigger) reports what enters it, stays in it and leaves it. While the
// component is enabled on an active object it is in the physics world; its object's
// placement, scale and layer are followed at every physics step.
//
// A collider carries the rigid body of its own object when it is that body's first solid
// collider; other colliders under a rigid body move with their objects as kinematic shapes;
// colliders with no rigid body above them are static (they may still be moved).
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/physics/PhysicsWorld.h"

namespace outpost {

class Rigidbody;
class PhysicsSystem;

// What a collider's shape depends on, compared at each physics step to notice a change.
struct ShapeKey {
  float v[12] = {};
  bool operator==(const ShapeKey&) const = default;
};

class Collider : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  bool isTrigger = false;  // reports overlaps instead of blocking
  Vec3 center{};           // the shape's offset from the object's origin, in its own space (m)

  // The shape at the object's scale (`scale`: its lossy scale).
  virtual ShapeDesc Shape(Vec3 scale) const = 0;
  virtual ShapeKey Key(Vec3 scale) const = 0;

  bool IsTrigger() const { return isTrigger; }
  // The rigid body this collider belongs to: its own object's, or the nearest above it.
  Rigidbody* AttachedRigidbody() const;
  // Its collider in the physics world; invalid while it is not in the world.
  ColliderId Id() const { return id_; }

  static void Reflect(ClassBuilder<Collider>& c);

 private:
  friend class PhysicsSystem;
  ColliderId id_;
  int slot_ = -1;  // its record in the physics system
};

}  // namespace outpost
