#pragma once
// A capsule collider along one of its object's axes.
#include "platform/physics/Collider.h"

namespace outpost {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;  // metres before the object's scale
  float height = 2.0f;  // full height, caps included (m)
  int direction = 1;    // axis: 0 x, 1 y, 2 z

  ShapeDesc Shape(Vec3 scale) const override;
  ShapeKey Key(Vec3 scale) const override;

  static void Reflect(ClassBuilder<CapsuleCollider>& c);
};

}  // namespace outpost
