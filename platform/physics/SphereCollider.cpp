/*
 * Turns the radius and centre into a sphere shape under the object's scale, and packs the same
 * inputs into a shape key.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace outpost {

ShapeDesc SphereCollider::Shape(Vec3 scale) const {
  // Absolute values keep a mirrored axis from giving a negative radius: scale (1, -3, 2) gives s =
  // 3, so radius 0.5 becomes 1.5.
  float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  return ShapeDesc::Sphere(radius * s, Scale(center, scale));
}

ShapeKey SphereCollider::Key(Vec3 scale) const {
  return {{radius, center.x, center.y, center.z, scale.x, scale.y, scale.z}};
}

void SphereCollider::Reflect(ClassBuilder<SphereCollider>& c) { c.Field("radius", &SphereCollider::radius); }

}  // namespace outpost
