/*
 * Converts between JSON and engine values: numbers, vectors, rotations, colours and object
 * references. The value readers check the JSON first and, on failure, record an error in the
 * CodecContext and leave their target as it was. References are written as an id with a path;
 * reading one checks its shape at once and hands the lookup to ctx.Later, where ResolveObject
 * turns the id or path into an entity. ResolveComponent builds on the same lookup.
 */
#include "platform/core/Codec.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"

namespace outpost {

// Names a value for error messages. Strings include their content, so a mistyped path or number
// shows up in the message.
std::string JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "int";
    case Json::value_t::number_float: return "float";
    case Json::value_t::string: return "string \"" + j.get<std::string>() + "\"";
    case Json::value_t::array: return "list";
    case Json::value_t::object: return "record";
    default: return "value";
  }
}

// On false, an empty `why` means the value was no number at all and the caller must word the error
// itself. `out` is written only on success.
bool JsonToInt(const Json& j, int& out, std::string& why) {
  constexpr int64_t kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  const std::string range = " is outside the int range " + std::to_string(kMin) + ".." + std::to_string(kMax);
  // Must come before the signed test, because is_number_integer is true for unsigned values too.
  // There 18446744073709551615 would be read as -1 and pass the range check.
  if (j.is_number_unsigned()) {
    const uint64_t u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(kMax)) {
      why = "value " + j.dump() + range;
      return false;
    }
    out = static_cast<int>(u);
    return true;
  }
  if (j.is_number_integer()) {
    const int64_t i = j.get<int64_t>();
    if (i < kMin || i > kMax) {
      why = "value " + j.dump() + range;
      return false;
    }
    out = static_cast<int>(i);
    return true;
  }
  if (!j.is_number_float()) return false;
  const double d = j.get<double>();
  // Whole floats are accepted, so 4.0 reads as 4 while 4.5 is refused. Infinity equals its own
  // floor, hence the separate isfinite test.
  if (!std::isfinite(d) || std::floor(d) != d) {
    why = "expected an int, got " + j.dump();
    return false;
  }
  // Compared as doubles, which hold both ends exactly.
  if (d < static_cast<double>(kMin) || d > static_cast<double>(kMax)) {
    why = "value " + j.dump() + range;
    return false;
  }
  out = static_cast<int>(d);
  return true;
}

bool JsonToFloat(const Json& j, float& out, std::string& why) {
  // Ints are accepted as well. As in JsonToInt, `why` stays empty when the value is not a number.
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  // Converting a finite double beyond the float range is undefined; infinities are kept.
  if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
    why = "value " + j.dump() + " is outside the float range";
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

void CodecContext::PrefixErrorsSince(size_t first, const std::string& prefix) {
  // With `first` taken as errors.size() before a nested read, only the errors of that read get the
  // prefix. Repeating this at outer levels builds a trail: "bad" prefixed by "b" and then "a"
  // becomes "a: b: bad".
  for (size_t i = first; i < errors.size(); ++i) {
    std::string joined = prefix;
    joined += ": ";
    joined += errors[i];
    errors[i] = std::move(joined);
  }
}

Json WriteObjectRef(const Entity* e) {
  // A destroyed entity is written as null, just like no entity.
  if (!e || !e->IsAlive()) return nullptr;
  return Json{{"$id", e->Id()}, {"path", e->Path()}};
}

// A null result has two meanings: null and the empty string mean no object and add no error, while
// a failed lookup also calls Fail. Callers that must tell them apart have to look at the errors.
Entity* CodecContext::ResolveObject(const Json& value, Entity* from) {
  if (value.is_null()) return nullptr;
  if (value.is_object() && value.contains("$id")) {
    // The parser stores non-negative whole numbers as unsigned, so -1 and 7.0 are refused here.
    if (!value["$id"].is_number_unsigned()) {
      Fail("\"$id\" must be an object id, got " + JsonTypeName(value["$id"]));
      return nullptr;
    }
    uint64_t id = value["$id"].get<uint64_t>();
    // The remap table wins over a live object with the same id; ids it does not hold fall through
    // to the engine. The path stored beside the id is not used as a fallback.
    if (remap)
      if (auto it = remap->find(id); it != remap->end()) return it->second;
    if (engine)
      if (Entity* e = engine->Objects().FindById(id)) return e;
    Fail("the referenced object no longer exists");
    return nullptr;
  }
  if (!value.is_string()) {
    Fail("expected an object path, got " + JsonTypeName(value));
    return nullptr;
  }
  std::string path = value.get<std::string>();
  if (path.empty()) return nullptr;
  Entity* found = nullptr;
  if (path == "." || path.rfind("./", 0) == 0) {
    // Relative to the reading object, so a prefab or template can name its own parts.
    if (!from) {
      Fail("\"" + path + "\" is relative, but nothing reads it");
      return nullptr;
    }
    found = path == "." ? from : from->FindDescendant(path.substr(2));
  } else if (path[0] == '@') {
    // Templates are sought only in the context's own scene, without the search through other
    // scenes that plain paths get.
    if (scene) found = scene->FindTemplate(path.substr(1));
  } else {
    // The context's scene has priority when several scenes hold the same path; after it, the first
    // loaded scene with a match wins.
    if (scene) found = scene->FindPath(path);
    if (!found && engine)
      for (Scene* s : engine->Scenes().LoadedScenes())
        if (s != scene && (found = s->FindPath(path))) break;
  }
  if (!found) Fail("no object at \"" + path + "\"");
  return found;
}

Component* CodecContext::ResolveComponent(const Json& value, const ClassInfo& cls, Entity* from) {
  Entity* e = ResolveObject(value, from);
  // No further error is added: ResolveObject has reported any failure, and an intended null is not
  // one.
  if (!e) return nullptr;
  Component* c = e->GetComponent(cls);
  if (!c) Fail("object \"" + e->Path() + "\" has no " + cls.name);
  return c;
}

Json Codec<Ref<Entity>>::Write(const Ref<Entity>& r) { return WriteObjectRef(r.get()); }

void Codec<Ref<Entity>>::Read(const Json& j, Ref<Entity>& r, CodecContext& ctx) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    r.Reset();
    return;
  }
  if (!j.is_string() && !(j.is_object() && j.contains("$id"))) {
    ctx.Fail("expected an object path, got " + JsonTypeName(j));
    return;
  }
  // The closure refers to `r`, `j` and the context without copying them, so all three must still
  // exist when it runs. `from` is copied now, so a relative path keeps to this object even if
  // ctx.self has changed by then. A lookup that fails resets `r` to null.
  ctx.Later([&r, j, c = &ctx, from = ctx.self] { r.Reset(c->ResolveObject(j, from)); });
}

Json WriteComponentRef(const Component* c) {
  // Only the owning entity is written, not the component's class; ResolveComponent needs the class
  // from its caller to find the component again.
  if (!c || !c->IsAlive() || !c->GetEntity()) return nullptr;
  return WriteObjectRef(c->GetEntity());
}

// May fill part of `out` before failing, so callers pass a local array and assign their target
// only on true.
static bool ReadFloats(const Json& j, float* out, size_t n, CodecContext& ctx, const char* what) {
  if (!j.is_array() || j.size() != n) {
    ctx.Fail(std::string("expected ") + what + ", got " + JsonTypeName(j));
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    std::string why;
    if (!JsonToFloat(j[i], out[i], why)) {
      ctx.Fail(std::string("expected ") + what + ", got a list with " + (why.empty() ? JsonTypeName(j[i]) : why));
      return false;
    }
  }
  return true;
}

void Codec<Vec3>::Read(const Json& j, Vec3& v, CodecContext& ctx) {
  float f[3];
  if (ReadFloats(j, f, 3, ctx, "[x, y, z]")) v = {f[0], f[1], f[2]};
}

void Codec<Vec2>::Read(const Json& j, Vec2& v, CodecContext& ctx) {
  float f[2];
  if (ReadFloats(j, f, 2, ctx, "[x, y]")) v = {f[0], f[1]};
}

Json Codec<Quat>::Write(Quat q) {
  // The angles are written in the order in which Read passes them to Quat::Euler.
  Vec3 e = q.EulerAngles();
  return Json::array({e.x, e.y, e.z});
}

void Codec<Quat>::Read(const Json& j, Quat& q, CodecContext& ctx) {
  float f[3];
  if (ReadFloats(j, f, 3, ctx, "Euler angles [x, y, z] in degrees")) q = Quat::Euler(f[0], f[1], f[2]);
}

void Codec<Color>::Read(const Json& j, Color& c, CodecContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    unsigned r, g, b, a = 255;
    // The length checks matter because sscanf would ignore trailing text. Without an alpha pair
    // `a` stays 255, which is opaque.
    if (s.size() == 7 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3) {
    } else if (s.size() == 9 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4) {
    } else {
      ctx.Fail("expected a colour \"#rrggbb\", got \"" + s + "\"");
      return;
    }
    // "#ff8000" gives 255, 128 and 0, stored as 1, about 0.502 and 0.
    c = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return;
  }
  if (j.is_array() && j.size() == 3) {
    float f[3];
    if (ReadFloats(j, f, 3, ctx, "[r, g, b]")) c = {f[0], f[1], f[2], 1};
    return;
  }
  // Everything that is neither a string nor a list of three ends here, so a wrong type or length
  // is reported as expecting four numbers. Components given as numbers are not clamped to 0..1.
  float f[4];
  if (ReadFloats(j, f, 4, ctx, "[r, g, b, a]")) c = {f[0], f[1], f[2], f[3]};
}

}  // namespace outpost
