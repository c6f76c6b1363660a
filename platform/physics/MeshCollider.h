#pragma once
// A collider made of triangles: static level pieces placed as objects (a wreck, a rock).
// It never carries a dynamic body; under a rigid body it moves as a kinematic shape.
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

namespace outpost {

class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;  // in the object's own space, before its scale (m)
  std::vector<int> triangles;  // three vertex indices a triangle

  // Replaces the triangles at once (a change to the fields takes effect at the next step).
  void SetMesh(std::vector<Vec3> newVertices, std::vector<int> newTriangles);

  ShapeDesc Shape(Vec3 scale) const override;
  ShapeKey Key(Vec3 scale) const override;

  static void Reflect(ClassBuilder<MeshCollider>& c);

 private:
  uint32_t version_ = 0;
};

}  // namespace outpost
