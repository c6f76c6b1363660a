#pragma once
// What the renderer draws of a scene's level geometry: boxes, ramps (wedges) and triangle
// meshes with a colour, read from the scene file's "geometry" section through the engine's
// LevelGeometry (docs/physics.md has the format). A section LevelGeometry refuses is read
// leniently instead, skipping what cannot be read: drawing never refuses a scene.
//
//   "geometry": {"boxes": [{"position": [0,-0.5,0], "size": [40,1,40], "rotation": [0,0,0],
//                           "surface": "ground", "color": [0.4,0.5,0.3]}],
//                "ramps": [{"position": ..., "size": ..., "rotation": ..., "material": "rock"}]}
// An entry may also sit in one list with "type": "box" | "ramp" | "mesh". Meshes are drawn as
// their bounding box.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Codec.h"
#include "platform/core/Math.h"
#include "platform/geometry/TriangleMesh.h"
#include "render/Materials.h"

namespace outpost::render {

enum class Shape { Box, Wedge, Mesh };

struct GeometryPiece {
  Shape shape = Shape::Box;
  Vec3 position{};  // centre, m
  Vec3 size{1, 1, 1};  // full extents, m
  Quat rotation{};
  Color color{0.6f, 0.6f, 0.6f, 1};
  Surface surface = Surface::Concrete;  // the texture drawn on it
  std::shared_ptr<const TriangleMesh> mesh;  // Mesh: triangles in its own space (not scaled by size)
};

// One palette per environment: a readable set of colours for the named surfaces, and the
// light: the sun (its direction and colour), the ambient light from the sky above and from
// the ground below, and the distance fog.
struct Palette {
  Color skyTop, skyHorizon, fog, ground, wall, rock, wood, metal, water, accent;
  float fogDensity;  // per metre
  Vec3 toSun;        // towards the sun (or the moon), not normalised
  Color sun, ambientSky, ambientGround;
};
const Palette& PaletteFor(const std::string& sceneName);
// The palette colour of a surface or material name; `fallback` for an unknown one.
Color SurfaceColor(const Palette& p, const std::string& name, Color fallback);

std::vector<GeometryPiece> ReadGeometry(const Json& section, const Palette& palette);

}  // namespace outpost::render
