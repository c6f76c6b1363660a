#pragma once
// The static geometry of a level, as its scene file's "geometry" section describes it:
// floors, walls, buildings, ramps and crates that block, are hit, are walked on and are
// drawn. docs/physics.md has the format. Parse refuses bad data (a size not above zero, a
// number that is not finite, a mesh with no triangles, an unknown key) with errors that
// name the file and the object.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/geometry/TriangleMesh.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"

namespace outpost {

enum class GeometryKind { Box, Ramp, Mesh };

struct GeometryObject {
  std::string name;
  GeometryKind kind = GeometryKind::Box;
  Vec3 position{};  // box and ramp: the centre of their bounds; mesh: its origin (m)
  Quat rotation{};
  // Full extents (m). A ramp fills half of its box: its slope rises along +z from the
  // bottom of the -z face to the top of the +z face.
  Vec3 size{1, 1, 1};
  std::shared_ptr<const TriangleMesh> mesh;  // mesh: triangles in its own space
  std::string surface;   // impact effect kind ("Concrete", "Metal", ...): the game's names
  bool hasColor = false;
  Color color{};
  std::string material;  // drawing material name; drawn with `color` when empty
  int layer = 0;
  bool navigation = true;  // part of the walkable geometry the navigation mesh is built from

  // Its triangles in its own space, and in the world.
  TriangleMesh LocalTriangles() const;
  TriangleMesh WorldTriangles() const;
  // A static collider placed where the object is.
  ColliderDesc Collider() const;
};

struct LevelGeometry {
  std::vector<GeometryObject> objects;
  NavBuildSettings navigation;  // defaults, with the section's "navigation" overrides

  // Reads a "geometry" section. `file` names the scene file in errors. A null section is an
  // empty geometry. Returns false (with one error line per fault) when anything is wrong.
  static bool Parse(const nlohmann::json& section, const std::string& file, LevelGeometry& out,
                    std::vector<std::string>& errors);

  // World triangles of the objects that take part in navigation.
  TriangleMesh NavigationTriangles() const;
  // Adds every object to `world` as a static collider with user value `userBase` + its index.
  std::vector<ColliderId> AddTo(PhysicsWorld& world, uint64_t userBase = 0) const;
};

}  // namespace outpost
