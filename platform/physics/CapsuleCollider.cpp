/*
 * Builds a capsule shape along the chosen axis from the scaled radius and height, and a key from
 * the same inputs.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace outpost {

ShapeDesc CapsuleCollider::Shape(Vec3 scale) const {
  Vec3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  int axis = std::clamp(direction, 0, 2);
  float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
  // The larger cross scale sets the radius: along y, scale (2, 3, 1) turns radius 0.5 and height 2
  // into 1 and 6.
  float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  return ShapeDesc::Capsule(radius * across, height * along, axis, Scale(center, scale));
}

ShapeKey CapsuleCollider::Key(Vec3 scale) const {
  return {{radius, height, static_cast<float>(direction), center.x, center.y, center.z, scale.x, scale.y, scale.z}};
}

void CapsuleCollider::Reflect(ClassBuilder<CapsuleCollider>& c) {
  c.Field("radius", &CapsuleCollider::radius);
  c.Field("height", &CapsuleCollider::height);
  c.Field("direction", &CapsuleCollider::direction);
}

}  // namespace outpost
