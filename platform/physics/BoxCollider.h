#pragma once
// A box collider, centred on its object's origin plus `center`.
#include "platform/physics/Collider.h"

namespace outpost {

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};  // full extents before the object's scale (m)

  ShapeDesc Shape(Vec3 scale) const override;
  ShapeKey Key(Vec3 scale) const override;

  static void Reflect(ClassBuilder<BoxCollider>& c);
};

}  // namespace outpost
