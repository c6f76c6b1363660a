/*
 * Turns the box's size and offset into a scaled physics shape, and into a key of the same inputs.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

namespace outpost {

namespace {
Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

ShapeDesc BoxCollider::Shape(Vec3 scale) const {
  // Halved for half extents; a mirrored scale stays positive: size 2 at scale -3 gives 3.
  return ShapeDesc::Box(Abs(Scale(size, scale)) * 0.5f, Scale(center, scale));
}

ShapeKey BoxCollider::Key(Vec3 scale) const {
  return {{size.x, size.y, size.z, center.x, center.y, center.z, scale.x, scale.y, scale.z}};
}

void BoxCollider::Reflect(ClassBuilder<BoxCollider>& c) { c.Field("size", &BoxCollider::size); }

}  // namespace outpost
