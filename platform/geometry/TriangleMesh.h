#pragma once
// Triangles in one space (a collider's own, or the world's for navigation input): vertices in
// metres and three indices a triangle.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace outpost {

struct TriangleMesh {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;

  size_t TriangleCount() const { return indices.size() / 3; }
  // Appends `other`, each of its vertices moved by `rotation` then `offset`.
  void Append(const TriangleMesh& other, Vec3 offset = {}, Quat rotation = {}) {
    uint32_t base = static_cast<uint32_t>(vertices.size());
    for (Vec3 v : other.vertices) vertices.push_back(offset + rotation * v);
    for (uint32_t i : other.indices) indices.push_back(base + i);
  }
};

}  // namespace outpost
