// A level's "geometry" section (or a whole scene file, whose section is taken): parsed,
// turned into triangles and colliders, and its navigation mesh built, as a level load does.
#include <nlohmann/json.hpp>

#include "platform/geometry/LevelGeometry.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/fuzz/FuzzTargets.h"

namespace outpost::fuzz {

void LevelGeometryInput(const uint8_t* data, size_t size) {
  nlohmann::json j = nlohmann::json::parse(data, data + size, nullptr, false);
  if (j.is_discarded()) return;
  if (j.is_object() && j.contains("geometry")) j = j["geometry"];
  LevelGeometry level;
  std::vector<std::string> errors;
  if (LevelGeometry::Parse(j, "Fuzzed.json", level, errors)) {
    PhysicsWorld world;
    level.AddTo(world);
    const TriangleMesh triangles = level.NavigationTriangles();
    NavMesh mesh;
    std::string error;
    if (mesh.Build(triangles, level.navigation, "", error)) {
      std::vector<Vec3> corners;
      mesh.FindPath({0, 0, 0}, {10, 0, 10}, corners);
    }
  }
  DebugLog().Forget();
}

}  // namespace outpost::fuzz
