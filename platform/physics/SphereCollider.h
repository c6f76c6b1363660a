#pragma once
// A sphere collider; the object's largest scale axis scales its radius.
#include "platform/physics/Collider.h"

namespace outpost {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // metres before the object's scale

  ShapeDesc Shape(Vec3 scale) const override;
  ShapeKey Key(Vec3 scale) const override;

  static void Reflect(ClassBuilder<SphereCollider>& c);
};

}  // namespace outpost
