/*
 * Turns a scene's geometry section into the flat list of coloured, textured pieces the renderer
 * draws, and picks the scene's palette. ReadGeometry tries the engine's strict parser first and
 * converts its objects; if that refuses the section, ReadPiece reads the entries one by one and
 * drops those it cannot place. Both paths take a piece's colour from SurfaceColor unless the entry
 * gives its own, and its texture from SurfaceOfPiece.
 */
#include "render/LevelGeometryView.h"

#include <cctype>

#include "platform/core/Log.h"
#include "platform/geometry/LevelGeometry.h"

namespace outpost::render {

namespace {

// Initialised by position, so the values must stay in the order of Palette's fields: ten colours
// from skyTop to accent, the fog density, the sun's direction, then the sun and the two ambient
// colours. PaletteFor picks a row by number and has the row count, 4, written into its range
// check.
const Palette kPalettes[] = {
    // A warm afternoon over the town: the sun low in the south-west, pale haze.
    {{0.30f, 0.52f, 0.86f, 1}, {0.84f, 0.86f, 0.86f, 1}, {0.80f, 0.81f, 0.80f, 1}, {0.55f, 0.50f, 0.34f, 1},
     {0.70f, 0.64f, 0.52f, 1}, {0.52f, 0.48f, 0.44f, 1}, {0.50f, 0.34f, 0.20f, 1}, {0.42f, 0.45f, 0.48f, 1},
     {0.20f, 0.40f, 0.60f, 1}, {0.85f, 0.25f, 0.15f, 1}, 0.010f,
     {-0.55f, 0.72f, -0.42f}, {1.05f, 0.94f, 0.78f, 1}, {0.40f, 0.46f, 0.56f, 1}, {0.30f, 0.27f, 0.22f, 1}},
    // Desert: a deep blue sky over a hazy sand horizon, warm bright ground under a high sun.
    {{0.26f, 0.50f, 0.84f, 1}, {0.94f, 0.86f, 0.70f, 1}, {0.90f, 0.82f, 0.66f, 1}, {0.80f, 0.68f, 0.46f, 1},
     {0.66f, 0.50f, 0.34f, 1}, {0.62f, 0.56f, 0.46f, 1}, {0.45f, 0.32f, 0.20f, 1}, {0.50f, 0.52f, 0.50f, 1},
     {0.20f, 0.40f, 0.55f, 1}, {0.85f, 0.30f, 0.10f, 1}, 0.010f,
     {-0.35f, 0.85f, -0.30f}, {1.10f, 0.98f, 0.82f, 1}, {0.45f, 0.50f, 0.58f, 1}, {0.42f, 0.34f, 0.22f, 1}},
    // Snow harbour: white and steel, a low white sun, light thrown back up by the snow.
    {{0.45f, 0.60f, 0.80f, 1}, {0.88f, 0.92f, 0.96f, 1}, {0.86f, 0.90f, 0.94f, 1}, {0.88f, 0.90f, 0.93f, 1},
     {0.55f, 0.58f, 0.62f, 1}, {0.60f, 0.62f, 0.66f, 1}, {0.45f, 0.32f, 0.22f, 1}, {0.35f, 0.38f, 0.42f, 1},
     {0.30f, 0.45f, 0.60f, 1}, {0.85f, 0.15f, 0.15f, 1}, 0.02f,
     {0.2f, 0.55f, 0.6f}, {1.0f, 0.98f, 0.95f, 1}, {0.52f, 0.58f, 0.68f, 1}, {0.55f, 0.56f, 0.60f, 1}},
    // Industrial dusk: a low orange sun through smoke, grey steel and concrete.
    {{0.20f, 0.22f, 0.32f, 1}, {0.80f, 0.52f, 0.34f, 1}, {0.52f, 0.44f, 0.40f, 1}, {0.32f, 0.32f, 0.32f, 1},
     {0.48f, 0.46f, 0.44f, 1}, {0.42f, 0.42f, 0.42f, 1}, {0.40f, 0.28f, 0.18f, 1}, {0.45f, 0.48f, 0.52f, 1},
     {0.16f, 0.24f, 0.26f, 1}, {0.95f, 0.55f, 0.10f, 1}, 0.022f,
     {0.50f, 0.35f, -0.60f}, {1.00f, 0.70f, 0.45f, 1}, {0.30f, 0.30f, 0.38f, 1}, {0.18f, 0.16f, 0.14f, 1}},
};

// Takes [x, y, z] or {"x", "y", "z"}. A non-finite result returns false but has already been
// written to `out`, so callers must go by the return value.
bool ReadVec3(const Json& j, Vec3& out) {
  if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number()) {
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return IsFinite(out);
  }
  if (j.is_object() && j.contains("x") && j.contains("y") && j.contains("z") && j["x"].is_number() &&
      j["y"].is_number() && j["z"].is_number()) {
    out = {j["x"].get<float>(), j["y"].get<float>(), j["z"].get<float>()};
    return IsFinite(out);
  }
  return false;
}

// Three numbers give an opaque colour, as alpha defaults to 1. Channels are not clamped to 0..1.
bool ReadColor(const Json& j, Color& out) {
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    for (auto& v : j)
      if (!v.is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    return true;
  }
  if (j.is_object() && j.contains("r") && j.contains("g") && j.contains("b")) {
    out = {j.value("r", 1.0f), j.value("g", 1.0f), j.value("b", 1.0f), j.value("a", 1.0f)};
    return true;
  }
  return false;
}

// std::tolower is undefined for negative values, hence the cast to unsigned char for bytes above
// 127.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Appends one piece, or nothing if the entry has no readable position. Other fields fall back: a
// missing size leaves a 1 m cube, a missing rotation leaves none.
void ReadPiece(const Json& item, Shape shape, const Palette& palette, std::vector<GeometryPiece>& out) {
  if (!item.is_object()) return;
  GeometryPiece p;
  p.shape = shape;
  if (item.contains("type") && item["type"].is_string()) {
    std::string t = Lower(item["type"].get<std::string>());
    // An entry's own type overrides the shape of the list it sits in. Any other word, "mesh"
    // included, becomes a box.
    p.shape = (t == "ramp" || t == "wedge") ? Shape::Wedge : Shape::Box;
  }
  // "center" counts only when there is no "position" key; an unreadable "position" drops the
  // piece.
  if (!ReadVec3(item.value("position", item.value("center", Json())), p.position)) return;
  Vec3 size;
  if (ReadVec3(item.value("size", Json()), size))
    p.size = size;
  else if (ReadVec3(item.value("halfExtents", Json()), size))
    p.size = size * 2.0f;
  else if (item.contains("min") && item.contains("max")) {
    // Meshes: their bounds.
    Vec3 lo, hi;
    if (!ReadVec3(item["min"], lo) || !ReadVec3(item["max"], hi)) return;
    // The bounds are relative to the position, so the box's centre moves by their midpoint:
    // position (10,0,0) with min (-1,0,-1) and max (1,4,1) gives size (2,4,2) centred at (10,2,0).
    p.size = hi - lo;
    p.position = p.position + (lo + hi) * 0.5f;
  }
  Vec3 euler;
  if (ReadVec3(item.value("rotation", Json()), euler)) p.rotation = Quat::Euler(euler);
  std::string surface = item.value("material", Json()).is_string() ? item["material"].get<std::string>()
                        : item.value("surface", Json()).is_string() ? item["surface"].get<std::string>()
                                                                    : std::string();
  // The name's palette colour is set first, with the wall colour for unknown names, so that a
  // readable "color" can replace it below.
  p.color = SurfaceColor(palette, surface, palette.wall);
  Color c;
  if (item.contains("color") && ReadColor(item["color"], c)) p.color = c;
  std::string name = item.value("name", Json()).is_string() ? item["name"].get<std::string>() : std::string();
  // Only one surface word was kept above, so it stands in for both the material and the impact
  // surface.
  p.surface = SurfaceOfPiece(name, surface, surface);
  out.push_back(p);
}

}  // namespace

// Only the last character counts: "..._3" gives index 2, the third palette, and "..._12" gives
// index 1. A final 0 gives -1 and 5 to 9 give 4 to 8, which the range check turns into the first
// palette.
const Palette& PaletteFor(const std::string& sceneName) {
  // Environment scenes end in their number ("..._3"); anything else uses the first palette.
  int n = 0;
  if (!sceneName.empty() && std::isdigit(static_cast<unsigned char>(sceneName.back()))) n = sceneName.back() - '1';
  if (n < 0 || n >= 4) n = 0;
  return kPalettes[n];
}

// Matches parts of words without regard to case, and the first test that hits decides:
// "metal_floor" is ground because the floor test runs before the metal one. "dirt", "snow" and
// "concrete" must be the whole name.
Color SurfaceColor(const Palette& p, const std::string& name, Color fallback) {
  std::string n = Lower(name);
  if (n.find("ground") != std::string::npos || n.find("grass") != std::string::npos ||
      n.find("floor") != std::string::npos || n.find("sand") != std::string::npos || n == "dirt" || n == "snow")
    return p.ground;
  if (n.find("rock") != std::string::npos || n.find("stone") != std::string::npos || n == "concrete") return p.rock;
  if (n.find("wood") != std::string::npos) return p.wood;
  if (n.find("metal") != std::string::npos || n.find("steel") != std::string::npos) return p.metal;
  if (n.find("water") != std::string::npos) return p.water;
  if (n.find("wall") != std::string::npos || n.find("brick") != std::string::npos) return p.wall;
  return fallback;
}

std::vector<GeometryPiece> ReadGeometry(const Json& section, const Palette& palette) {
  std::vector<GeometryPiece> out;
  LevelGeometry level;
  std::vector<std::string> errors;
  // A null section skips the parser and matches neither lenient form below, so it gives an empty
  // list with nothing logged.
  if (!section.is_null() && LevelGeometry::Parse(section, "scene", level, errors)) {
    for (const GeometryObject& g : level.objects) {
      GeometryPiece p;
      p.shape = g.kind == GeometryKind::Ramp ? Shape::Wedge : g.kind == GeometryKind::Mesh ? Shape::Mesh : Shape::Box;
      p.position = g.position;
      p.rotation = g.rotation;
      p.size = g.size;
      p.mesh = g.mesh;
      // The entry's own colour wins, then the material's palette colour, then the impact surface's
      // if no material is named.
      p.color = g.hasColor ? g.color : SurfaceColor(palette, g.material.empty() ? g.surface : g.material, palette.wall);
      p.surface = SurfaceOfPiece(g.name, g.material, g.surface);
      // A mesh without triangle data has nothing to draw and is left out.
      if (p.shape != Shape::Mesh || p.mesh) out.push_back(p);
    }
    return out;
  }
  // Only the first error is logged, to keep it to one line a scene.
  if (!errors.empty()) LogLine("Renderer: level geometry drawn leniently: " + errors.front());
  if (section.is_array()) {
    for (auto& item : section) ReadPiece(item, Shape::Box, palette, out);
  } else if (section.is_object()) {
    // The shape here is only the default for entries without a "type". "meshes" start as boxes
    // because this path loads no triangles, only bounds.
    static const std::pair<const char*, Shape> kLists[] = {
        {"boxes", Shape::Box}, {"ramps", Shape::Wedge}, {"meshes", Shape::Box}, {"pieces", Shape::Box}};
    for (auto& [key, shape] : kLists)
      if (section.contains(key) && section[key].is_array())
        for (auto& item : section[key]) ReadPiece(item, shape, palette, out);
  }
  return out;
}

}  // namespace outpost::render
