/*
 * Builds a triangle shape from the component's vertex and index lists, and has the physics system
 * register the collider again when SetMesh replaces them.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsSystem.h"

namespace outpost {

void MeshCollider::SetMesh(std::vector<Vec3> newVertices, std::vector<int> newTriangles) {
  vertices = std::move(newVertices);
  triangles = std::move(newTriangles);
  ++version_;
  if (PhysicsSystem* physics = GetEngine().Find<PhysicsSystem>()) physics->Refresh(*this);
}

ShapeDesc MeshCollider::Shape(Vec3 scale) const {
  auto mesh = std::make_shared<TriangleMesh>();
  mesh->vertices.reserve(vertices.size());
  // The offset is scaled along with the vertex: vertex (1, 0, 0) with center (0, 1, 0) at scale 2
  // gives (2, 2, 0).
  for (Vec3 v : vertices) mesh->vertices.push_back(Scale(v, scale) + Scale(center, scale));
  // A negative index becomes one past the end, which the world refuses with a reason.
  for (int i : triangles) mesh->indices.push_back(i < 0 ? static_cast<uint32_t>(vertices.size()) : static_cast<uint32_t>(i));
  ShapeDesc s;
  s.kind = ShapeKind::Mesh;
  s.mesh = std::move(mesh);
  return s;
}

// Uses the counts and the version in place of the vertices themselves, which keeps the comparison
// at each step short however large the mesh is.
ShapeKey MeshCollider::Key(Vec3 scale) const {
  return {{static_cast<float>(vertices.size()), static_cast<float>(triangles.size()), static_cast<float>(version_),
           center.x, center.y, center.z, scale.x, scale.y, scale.z}};
}

void MeshCollider::Reflect(ClassBuilder<MeshCollider>& c) {
  c.Field("vertices", &MeshCollider::vertices);
  c.Field("triangles", &MeshCollider::triangles);
}

}  // namespace outpost
