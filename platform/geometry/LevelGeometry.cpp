/*
 * Turns a level's JSON geometry section into objects, and those objects into triangles and static
 * colliders. LevelGeometry::Parse walks the lists and hands each entry to ParseObject, which
 * gathers faults through a Reader and stores the object when it had none. Faults are collected
 * rather than thrown, so one run can report several, and after a false result the output may hold
 * just the part that parsed. The triangle methods place a local shape by rotation, then position,
 * while Collider passes that placement beside an unplaced shape. Parsing order fixes an object's
 * index, which AddTo adds to the user value.
 */
#include "platform/geometry/LevelGeometry.h"

#include <cmath>
#include <iterator>
#include <set>
#include <sstream>

namespace outpost {

namespace {

using Json = nlohmann::json;

// Keeps error lines short: a dump of 61 or more characters is cut to its first 57 plus "...", so
// the result is never longer than 60.
std::string Show(const Json& j) {
  std::string s = j.dump();
  return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

// Collects the faults of one object under a prefix naming the file and the object.
struct Reader {
  // Refers to the caller's list, so the faults of successive readers land in one place in the
  // order they were found.
  std::vector<std::string>& errors;
  std::string prefix;
  // Stays false after the first Fail; ParseObject checks it at the end to decide whether the
  // object is kept.
  bool ok = true;

  void Fail(const std::string& what) {
    errors.push_back(prefix + what);
    ok = false;
  }
  // Reports nothing itself: callers word the error, since they know the key or vertex index. The
  // check is made on the double, before narrowing to float, and out is untouched on failure.
  bool Number(const Json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e7) return false;
    out = static_cast<float>(d);
    return true;
  }
  // True means the caller may go on, which includes an optional key that is absent; out then keeps
  // the value it came with. On a bad array out may be half written: [1, 2, "x"] sets x and y
  // before z fails.
  bool Vector(const Json& obj, const char* key, Vec3& out, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) {
      if (required) Fail(std::string("\"") + key + "\" is missing");
      return !required;
    }
    if (!it->is_array() || it->size() != 3 || !Number((*it)[0], out.x) || !Number((*it)[1], out.y) ||
        !Number((*it)[2], out.z)) {
      Fail(std::string("\"") + key + "\" must be three finite numbers, got " + Show(*it));
      return false;
    }
    return true;
  }
};

// One set for the three kinds, so "size" on a mesh or "vertices" on a box passes the unknown-key
// check and gets its own message in ParseObject.
const std::set<std::string>& CommonKeys() {
  static const std::set<std::string> keys = {"name", "type",     "position", "rotation", "surface",
                                             "color", "material", "layer",    "nav",      "size",
                                             "vertices", "triangles"};
  return keys;
}

// Checks one list entry and appends it to out.objects if nothing failed. Most faults let the
// checks run on, so one pass can report several; a return marks a fault after which the remaining
// checks are skipped.
void ParseObject(const Json& j, const char* list, GeometryKind listKind, size_t index, const std::string& file,
                 LevelGeometry& out, std::vector<std::string>& errors) {
  std::string label = std::string(list) + "[" + std::to_string(index) + "]";
  Reader r{errors, file + ": geometry " + label + ": "};
  if (!j.is_object()) {
    r.Fail("must be an object, got " + Show(j));
    return;
  }
  GeometryObject g;
  if (auto it = j.find("name"); it != j.end()) {
    if (!it->is_string() || it->get<std::string>().empty()) {
      r.Fail("\"name\" must be a non-empty string");
    } else {
      g.name = it->get<std::string>();
      // From here on errors carry the name as well as the place, as in "geometry 'Wall'
      // (boxes[2]): ".
      r.prefix = file + ": geometry '" + g.name + "' (" + label + "): ";
    }
  } else {
    // An unnamed object goes by its place, so the third ramp is called "ramps[2]". Parse's
    // duplicate check covers these names too.
    g.name = label;
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!CommonKeys().count(it.key())) r.Fail("unknown key \"" + it.key() + "\"");

  // The list says what it is; a "type" may repeat that, and must agree.
  g.kind = listKind;
  // Indexed by the enum's value, so the order must match GeometryKind: Box, Ramp, Mesh.
  static const char* const kTypeNames[] = {"box", "ramp", "mesh"};
  if (auto it = j.find("type"); it != j.end()) {
    if (!it->is_string() || it->get<std::string>() != kTypeNames[static_cast<int>(listKind)]) {
      r.Fail("\"type\" " + Show(*it) + " does not match the list \"" + list + "\"");
      return;
    }
  }

  r.Vector(j, "position", g.position, false);
  // With no "rotation" key Vector still returns true and euler stays zero, so the rotation is
  // built from zero angles.
  Vec3 euler{};
  if (r.Vector(j, "rotation", euler, false)) g.rotation = Quat::Euler(euler);

  if (g.kind == GeometryKind::Mesh) {
    if (j.contains("size")) r.Fail("a mesh has no \"size\"; its vertices give it");
    auto mesh = std::make_shared<TriangleMesh>();
    // The contains test has to come first: operator[] on a const Json must not be given a key that
    // is absent.
    const Json* verts = j.contains("vertices") ? &j["vertices"] : nullptr;
    const Json* tris = j.contains("triangles") ? &j["triangles"] : nullptr;
    if (!verts || !verts->is_array()) {
      r.Fail("a mesh needs \"vertices\": a list of [x, y, z]");
      return;
    }
    if (!tris || !tris->is_array() || tris->empty()) {
      r.Fail("a mesh has no triangles: \"triangles\" must list three vertex indices for each");
      return;
    }
    // Stops at the first bad vertex, so a long broken list gives one error and not thousands. It
    // also keeps positions in step with the file, which the triangle indices rely on.
    for (size_t i = 0; i < verts->size(); ++i) {
      const Json& v = (*verts)[i];
      Vec3 p;
      if (!v.is_array() || v.size() != 3 || !r.Number(v[0], p.x) || !r.Number(v[1], p.y) || !r.Number(v[2], p.z)) {
        r.Fail("vertex " + std::to_string(i) + " must be three finite numbers, got " + Show(v));
        return;
      }
      mesh->vertices.push_back(p);
    }
    if (tris->size() % 3 != 0) {
      r.Fail("\"triangles\" has " + std::to_string(tris->size()) + " indices, not a multiple of three");
      return;
    }
    // The integer test comes before the conversions, and the sign test before the cast to size_t,
    // where a negative would turn into a huge index. With 4 vertices, 0 to 3 pass and 4 is
    // refused; with no vertices, any index is.
    for (const Json& t : *tris) {
      if (!t.is_number_integer() || t.get<int64_t>() < 0 || static_cast<size_t>(t.get<int64_t>()) >= mesh->vertices.size()) {
        r.Fail("triangle index " + Show(t) + " is not one of the " + std::to_string(mesh->vertices.size()) + " vertices");
        return;
      }
      mesh->indices.push_back(static_cast<uint32_t>(t.get<int64_t>()));
    }
    // Counts triangles with a real area. The cross product's length is twice the area, and its
    // square is compared: legs of 1 cm at a right angle give 1e-4 squared, 1e-8, which counts.
    // Flat triangles are not removed; the mesh is refused only when it has nothing else.
    size_t solid = 0;
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
      Vec3 a = mesh->vertices[mesh->indices[i]], b = mesh->vertices[mesh->indices[i + 1]],
           c = mesh->vertices[mesh->indices[i + 2]];
      Vec3 n = Cross(b - a, c - a);
      if (Dot(n, n) > 1e-12f) ++solid;
    }
    if (solid == 0) {
      r.Fail("a mesh has no triangles with any area");
      return;
    }
    // The object holds the mesh as pointer to const, so from here on its triangles are no longer
    // edited through it.
    g.mesh = std::move(mesh);
  } else {
    if (j.contains("vertices") || j.contains("triangles")) r.Fail("only a mesh has \"vertices\" and \"triangles\"");
    // The limits are tested only after Vector succeeded, which with required set also proves that
    // "size" exists for the error text to show.
    if (r.Vector(j, "size", g.size, true) && (g.size.x < 1e-3f || g.size.y < 1e-3f || g.size.z < 1e-3f))
      r.Fail("\"size\" must be at least 1 mm on every axis, got " + Show(j["size"]));
  }

  // Unlike "layer" or "nav", this key is required: a missing one and one of the wrong type end in
  // the same error.
  if (auto it = j.find("surface"); it != j.end() && it->is_string() && !it->get<std::string>().empty())
    g.surface = it->get<std::string>();
  else
    r.Fail("\"surface\" (the impact effect kind) must be a non-empty string");

  if (auto it = j.find("color"); it != j.end()) {
    // Alpha starts at 1, so [0.2, 0.4, 0.6] gives an opaque colour and a fourth number replaces
    // it.
    float c[4] = {1, 1, 1, 1};
    bool good = it->is_array() && (it->size() == 3 || it->size() == 4);
    for (size_t i = 0; good && i < it->size(); ++i) good = r.Number((*it)[i], c[i]) && c[i] >= 0 && c[i] <= 1;
    if (good) {
      g.hasColor = true;
      g.color = {c[0], c[1], c[2], c[3]};
    } else {
      r.Fail("\"color\" must be three or four numbers from 0 to 1, got " + Show(*it));
    }
  }
  if (auto it = j.find("material"); it != j.end()) {
    if (it->is_string() && !it->get<std::string>().empty())
      g.material = it->get<std::string>();
    else
      r.Fail("\"material\" must be a non-empty string");
  }
  // Looks at the keys as well as the parsed values, so a malformed "color" is reported once,
  // above, and not again here as absent.
  if (!g.hasColor && g.material.empty() && !j.contains("color") && !j.contains("material"))
    r.Fail("needs a \"color\" or a \"material\" to be drawn with");

  if (auto it = j.find("layer"); it != j.end()) {
    // Needs a JSON integer: 3 is accepted, but 3.0 is a float to the parser and is refused.
    if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() < kLayerCount)
      g.layer = static_cast<int>(it->get<int64_t>());
    else
      r.Fail("\"layer\" must be a whole number from 0 to 31, got " + Show(*it));
  }
  if (auto it = j.find("nav"); it != j.end()) {
    if (it->is_boolean())
      g.navigation = it->get<bool>();
    else
      r.Fail("\"nav\" must be true or false");
  }
  // A single fault anywhere above keeps the whole object out, so stored objects have passed each
  // check.
  if (r.ok) out.objects.push_back(std::move(g));
}

// Overrides just the settings that are named; the others keep the values s came with. A good key
// is stored even when another one fails, and the failure shows in errors.
void ParseNavigation(const Json& j, const std::string& file, NavBuildSettings& s, std::vector<std::string>& errors) {
  Reader r{errors, file + ": geometry navigation: "};
  if (!j.is_object()) {
    r.Fail("must be an object");
    return;
  }
  struct Key {
    const char* name;
    float* value;
    float min, max;
  };
  // Each row ties a key to the field it writes and its inclusive range. A new setting needs a row
  // here, or it is refused as unknown.
  const Key keys[] = {{"cellSize", &s.cellSize, 0.05f, 2},         {"cellHeight", &s.cellHeight, 0.02f, 1},
                      {"agentHeight", &s.agentHeight, 0.1f, 10},   {"agentRadius", &s.agentRadius, 0, 5},
                      {"agentMaxClimb", &s.agentMaxClimb, 0, 5},   {"agentMaxSlope", &s.agentMaxSlope, 0, 89}};
  for (auto it = j.begin(); it != j.end(); ++it) {
    const Key* k = nullptr;
    for (const Key& candidate : keys)
      if (it.key() == candidate.name) k = &candidate;
    if (!k) {
      r.Fail("unknown key \"" + it.key() + "\"");
      continue;
    }
    float v;
    // Number leaves v unset when it fails, so it must stay first: the || then skips the range
    // tests.
    if (!r.Number(*it, v) || v < k->min || v > k->max) {
      std::ostringstream range;
      range << k->min << " to " << k->max;
      r.Fail("\"" + it.key() + "\" must be a number from " + range.str() + ", got " + Show(*it));
      continue;
    }
    *k->value = v;
  }
}

// Box corners and faces in unit form; scaled by half the size.
TriangleMesh BoxTriangles(Vec3 size) {
  Vec3 h = size * 0.5f;
  TriangleMesh m;
  // Bits 0, 1 and 2 of the index choose the + side on x, y and z. Corner 5 (binary 101) is (+x,
  // -y, +z). The face table depends on this numbering.
  for (int i = 0; i < 8; ++i)
    m.vertices.push_back({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
  // Outward-facing, counter-clockwise seen from outside.
  const uint32_t faces[] = {0, 4, 6, 0, 6, 2,  1, 3, 7, 1, 7, 5,  0, 1, 5, 0, 5, 4,
                            2, 6, 7, 2, 7, 3,  0, 2, 3, 0, 3, 1,  4, 5, 7, 4, 7, 6};
  m.indices.assign(std::begin(faces), std::end(faces));
  return m;
}

// A wedge filling half of a w × h × l box centred on its origin: the slope rises along +z
// from the bottom front edge to the top back edge.
TriangleMesh RampTriangles(Vec3 size) {
  // Half extents, so the wedge's bounds are centred on the origin as a box's are. Corners 0 and 1
  // are the low edge of the slope, 4 and 5 the high one.
  float w = size.x * 0.5f, h = size.y * 0.5f, l = size.z * 0.5f;
  TriangleMesh m;
  m.vertices = {{-w, -h, -l}, {w, -h, -l}, {-w, -h, l}, {w, -h, l}, {-w, h, l}, {w, h, l}};
  const uint32_t faces[] = {0, 4, 5, 0, 5, 1,   // slope
                            0, 1, 3, 0, 3, 2,   // base
                            2, 3, 5, 2, 5, 4,   // back wall
                            0, 2, 4,  1, 5, 3}; // sides
  m.indices.assign(std::begin(faces), std::end(faces));
  return m;
}

}  // namespace

// Size is already worked into box and ramp vertices here; position and rotation are not. A mesh is
// returned as a copy, and a mesh object without one gives no triangles.
TriangleMesh GeometryObject::LocalTriangles() const {
  switch (kind) {
    case GeometryKind::Box: return BoxTriangles(size);
    case GeometryKind::Ramp: return RampTriangles(size);
    case GeometryKind::Mesh: return mesh ? *mesh : TriangleMesh{};
  }
  return {};
}

TriangleMesh GeometryObject::WorldTriangles() const {
  TriangleMesh out;
  out.Append(LocalTriangles(), position, rotation);
  return out;
}

// The shape stays in local space because the description carries position and rotation separately;
// using WorldTriangles here would place the object twice.
ColliderDesc GeometryObject::Collider() const {
  ColliderDesc d;
  d.position = position;
  d.rotation = rotation;
  d.kind = BodyKind::Static;
  d.layer = layer;
  d.triggerEvents = false;
  switch (kind) {
    // The box shape is given half extents: a size of {4, 2, 6} becomes {2, 1, 3}.
    case GeometryKind::Box: d.shape = ShapeDesc::Box(size * 0.5f); break;
    case GeometryKind::Ramp:
      d.shape.kind = ShapeKind::Hull;
      // A hull needs just the wedge's six corners, so the triangle indices are left behind.
      d.shape.points = RampTriangles(size).vertices;
      break;
    case GeometryKind::Mesh:
      d.shape.kind = ShapeKind::Mesh;
      d.shape.mesh = mesh;
      break;
  }
  return d;
}

bool LevelGeometry::Parse(const Json& section, const std::string& file, LevelGeometry& out,
                          std::vector<std::string>& errors) {
  out = LevelGeometry{};
  // The caller's list may already hold errors from elsewhere, so success is judged by whether it
  // grew.
  size_t before = errors.size();
  if (section.is_null()) return true;
  if (!section.is_object()) {
    errors.push_back(file + ": geometry: must be an object with \"boxes\", \"ramps\" and \"meshes\", got " +
                     Show(section));
    return false;
  }
  static const std::pair<const char*, GeometryKind> kLists[] = {
      {"boxes", GeometryKind::Box}, {"ramps", GeometryKind::Ramp}, {"meshes", GeometryKind::Mesh}};
  for (auto it = section.begin(); it != section.end(); ++it)
    if (it.key() != "boxes" && it.key() != "ramps" && it.key() != "meshes" && it.key() != "navigation")
      errors.push_back(file + ": geometry: unknown key \"" + it.key() + "\"");
  if (auto it = section.find("navigation"); it != section.end()) ParseNavigation(*it, file, out.navigation, errors);
  // This fixed order, not the order in the file, sets the object indices: boxes, then ramps, then
  // meshes.
  for (auto& [list, kind] : kLists) {
    auto it = section.find(list);
    if (it == section.end()) continue;
    if (!it->is_array()) {
      errors.push_back(file + ": geometry: \"" + list + "\" must be a list");
      continue;
    }
    for (size_t i = 0; i < it->size(); ++i) ParseObject((*it)[i], list, kind, i, file, out, errors);
  }
  // Compares the objects that were kept, across the three lists. A name used three times gives two
  // errors, one for each repeat.
  std::set<std::string> names;
  for (const GeometryObject& g : out.objects)
    if (!names.insert(g.name).second) errors.push_back(file + ": geometry '" + g.name + "': the name is used twice");
  return errors.size() == before;
}

TriangleMesh LevelGeometry::NavigationTriangles() const {
  TriangleMesh out;
  for (const GeometryObject& g : objects)
    if (g.navigation) out.Append(g.LocalTriangles(), g.position, g.rotation);
  return out;
}

std::vector<ColliderId> LevelGeometry::AddTo(PhysicsWorld& world, uint64_t userBase) const {
  std::vector<ColliderId> ids;
  for (size_t i = 0; i < objects.size(); ++i) {
    ColliderDesc d = objects[i].Collider();
    // The user value leads back to the object: with userBase 100, two boxes and a ramp, the ramp
    // gets 102. The returned ids are in the same order as objects.
    d.user = userBase + i;
    ids.push_back(world.Create(d));
  }
  return ids;
}

}  // namespace outpost
