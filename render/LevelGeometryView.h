#pragma once
// What the renderer draws of a scene's level geometry: boxes and ramps (wedges) with a
// colour, read from the scene file's "geometry" section. Tolerant on purpose: the section is
// checked (and refused when wrong) by the physics module; drawing only skips what it cannot
// read.
//
//   "geometry": {"boxes": [{"position": [0,-0.5,0], "size": [40,1,40], "rotation": [0,0,0],
//                           "surface": "ground", "color": [0.4,0.5,0.3]}],
//                "ramps": [{"position": ..., "size": ..., "rotation": ..., "material": "rock"}]}
// An entry may also sit in one list with "type": "box" | "ramp" | "mesh". Meshes are drawn as
// their bounding box.
#include <string>
#include <vector>

#include "platform/core/Codec.h"
#include "platform/core/Math.h"

namespace outpost::render {

enum class Shape { Box, Wedge };

struct GeometryPiece {
  Shape shape = Shape::Box;
  Vec3 position{};  // centre, m
  Vec3 size{1, 1, 1};  // full extents, m
  Quat rotation{};
  Color color{0.6f, 0.6f, 0.6f, 1};
};

// One palette per environment: a readable set of colours for the named surfaces.
struct Palette {
  Color skyTop, skyHorizon, fog, ground, wall, rock, wood, metal, water, accent;
  float fogDensity;  // per metre
};
const Palette& PaletteFor(const std::string& sceneName);
// The palette colour of a surface or material name; `fallback` for an unknown one.
Color SurfaceColor(const Palette& p, const std::string& name, Color fallback);

std::vector<GeometryPiece> ReadGeometry(const Json& section, const Palette& palette);

}  // namespace outpost::render
