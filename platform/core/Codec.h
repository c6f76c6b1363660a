#pragma once
// How each field type is read from and written to JSON: scene data, spawned copies, the
// console and the inspector all use these. References to objects are written as their id
// and path, and read from a path (scene data, console) or an id (copies).
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace outpost {

using Json = nlohmann::json;

class Entity;
class Component;
class Engine;
class Scene;
struct ClassInfo;

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// What a read needs besides the value: where references point, and where errors go.
struct CodecContext {
  Engine* engine = nullptr;
  Scene* scene = nullptr;  // paths are looked up here first
  // When copying a template: ids of template objects mapped to their copies.
  const std::unordered_map<uint64_t, Entity*>* remap = nullptr;
  // Reference reads that must wait until every object of a scene exists.
  std::vector<std::function<void()>>* deferred = nullptr;
  // The object whose component is being read: "./Part/Sub" paths start there.
  Entity* self = nullptr;
  std::vector<std::string> errors;

  void Fail(std::string message) { errors.push_back(std::move(message)); }
  // Puts "<prefix>: " before every error reported since `first`.
  void PrefixErrorsSince(size_t first, const std::string& prefix);
  // Finds an object from a reference value: a path string from the scene root, "@Template/Part",
  // "./Part" below `from` (the reading object), or {"$id": N}. Reports an error and returns
  // nullptr when nothing matches.
  Entity* ResolveObject(const Json& value, Entity* from = nullptr);
  Component* ResolveComponent(const Json& value, const ClassInfo& cls, Entity* from = nullptr);
  // Runs now, or after the scene is complete when reads are deferred.
  void Later(std::function<void()> step) {
    if (deferred)
      deferred->push_back(std::move(step));
    else
      step();
  }
};

Json WriteObjectRef(const Entity* e);
std::string JsonTypeName(const Json& j);

// Numbers from data. A JSON number that does not fit the field's type (1e30 for an int, 2.5
// for an int, 1e300 for a float) is refused with the reason in `why`, never converted with
// a wrapped or undefined result. False without a reason for a value that is not a number.
bool JsonToInt(const Json& j, int& out, std::string& why);
bool JsonToFloat(const Json& j, float& out, std::string& why);

template <class T, class Enable = void>
struct Codec;

// Enums are stored as their number; an EnumNames<E> specialisation adds names.
template <class E>
struct EnumNames {
  static constexpr const char* const* names = nullptr;
  static constexpr int count = 0;
};

template <>
struct Codec<int> {
  static const char* TypeName() { return "int"; }
  static Json Write(int v) { return v; }
  static void Read(const Json& j, int& v, CodecContext& ctx) {
    std::string why;
    if (!JsonToInt(j, v, why)) ctx.Fail(why.empty() ? "expected an int, got " + JsonTypeName(j) : why);
  }
};

template <>
struct Codec<float> {
  static const char* TypeName() { return "float"; }
  static Json Write(float v) { return v; }
  static void Read(const Json& j, float& v, CodecContext& ctx) {
    std::string why;
    if (!JsonToFloat(j, v, why)) ctx.Fail(why.empty() ? "expected a float, got " + JsonTypeName(j) : why);
  }
};

template <>
struct Codec<double> {
  static const char* TypeName() { return "float"; }
  static Json Write(double v) { return v; }
  static void Read(const Json& j, double& v, CodecContext& ctx) {
    if (j.is_number())
      v = j.get<double>();
    else
      ctx.Fail("expected a float, got " + JsonTypeName(j));
  }
};

template <>
struct Codec<bool> {
  static const char* TypeName() { return "bool"; }
  static Json Write(bool v) { return v; }
  static void Read(const Json& j, bool& v, CodecContext& ctx) {
    if (j.is_boolean())
      v = j.get<bool>();
    else
      ctx.Fail("expected a bool, got " + JsonTypeName(j));
  }
};

template <>
struct Codec<std::string> {
  static const char* TypeName() { return "string"; }
  static Json Write(const std::string& v) { return v; }
  static void Read(const Json& j, std::string& v, CodecContext& ctx) {
    if (j.is_string())
      v = j.get<std::string>();
    else
      ctx.Fail("expected a string, got " + JsonTypeName(j));
  }
};

template <>
struct Codec<Vec3> {
  static const char* TypeName() { return "vec3"; }
  static Json Write(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
  static void Read(const Json& j, Vec3& v, CodecContext& ctx);
};

template <>
struct Codec<Vec2> {
  static const char* TypeName() { return "vec2"; }
  static Json Write(Vec2 v) { return Json::array({v.x, v.y}); }
  static void Read(const Json& j, Vec2& v, CodecContext& ctx);
};

// Rotations are written as Euler angles in degrees.
template <>
struct Codec<Quat> {
  static const char* TypeName() { return "rotation"; }
  static Json Write(Quat q);
  static void Read(const Json& j, Quat& q, CodecContext& ctx);
};

// Colours as [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct Codec<Color> {
  static const char* TypeName() { return "color"; }
  static Json Write(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
  static void Read(const Json& j, Color& c, CodecContext& ctx);
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const char* TypeName() { return "enum"; }
  static Json Write(E v) {
    int i = static_cast<int>(v);
    if (EnumNames<E>::names && i >= 0 && i < EnumNames<E>::count) return EnumNames<E>::names[i];
    return i;
  }
  static void Read(const Json& j, E& v, CodecContext& ctx) {
    if (j.is_number_integer() || j.is_number_unsigned()) {
      int i = 0;
      std::string why;
      if (!JsonToInt(j, i, why)) {
        ctx.Fail(why);
      } else if (EnumNames<E>::names && (i < 0 || i >= EnumNames<E>::count)) {
        ctx.Fail("enum value " + std::to_string(i) + " is outside 0.." + std::to_string(EnumNames<E>::count - 1));
      } else {
        v = static_cast<E>(i);
      }
      return;
    }
    if (j.is_string() && EnumNames<E>::names) {
      for (int i = 0; i < EnumNames<E>::count; ++i)
        if (j.get<std::string>() == EnumNames<E>::names[i]) {
          v = static_cast<E>(i);
          return;
        }
      ctx.Fail("unknown value \"" + j.get<std::string>() + "\"");
      return;
    }
    ctx.Fail("expected an enum value, got " + JsonTypeName(j));
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static std::string Name() { return std::string("list of ") + Codec<T>::TypeName(); }
  static const char* TypeName() {
    static const std::string name = Name();
    return name.c_str();
  }
  static Json Write(const std::vector<T>& v) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(Codec<T>::Write(e));
    return out;
  }
  static void Read(const Json& j, std::vector<T>& v, CodecContext& ctx) {
    if (!j.is_array()) {
      ctx.Fail("expected a list, got " + JsonTypeName(j));
      return;
    }
    // Sized first: deferred reference reads keep pointers into the elements.
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      size_t before = ctx.errors.size();
      Codec<T>::Read(j[i], v[i], ctx);
      std::string where = "[";
      where += std::to_string(i);
      where += ']';
      ctx.PrefixErrorsSince(before, where);
    }
  }
};

template <>
struct Codec<Ref<Entity>> {
  static const char* TypeName() { return "object"; }
  static Json Write(const Ref<Entity>& r);
  static void Read(const Json& j, Ref<Entity>& r, CodecContext& ctx);
};

void ReadComponentRef(const Json& j, std::weak_ptr<Component>& out, const ClassInfo& cls, CodecContext& ctx);
Json WriteComponentRef(const Component* c);
template <class T>
const ClassInfo& ClassOf();

template <class T>
struct Codec<Ref<T>, std::enable_if_t<!std::is_same_v<T, Entity>>> {
  static const char* TypeName() { return "component"; }
  static Json Write(const Ref<T>& r) { return WriteComponentRef(r.get()); }
  static void Read(const Json& j, Ref<T>& r, CodecContext& ctx) {
    if (j.is_null()) {
      r.Reset();
      return;
    }
    const ClassInfo& cls = ClassOf<T>();
    ctx.Later([&r, j, &cls, c = &ctx, from = ctx.self] {
      Component* comp = c->ResolveComponent(j, cls, from);
      r.Reset(comp ? dynamic_cast<T*>(comp) : nullptr);
    });
  }
};

// Record types: a struct with `static void Reflect(RecordBuilder<S>&)`.
template <class S>
class RecordBuilder {
 public:
  struct Member {
    std::string name;
    std::function<Json(const S&)> write;
    std::function<void(const Json&, S&, CodecContext&)> read;
  };
  template <class V>
  RecordBuilder& Field(std::string name, V S::*m) {
    members.push_back({std::move(name), [m](const S& s) { return Codec<V>::Write(s.*m); },
                       [m](const Json& j, S& s, CodecContext& ctx) { Codec<V>::Read(j, s.*m, ctx); }});
    return *this;
  }
  std::vector<Member> members;
};

template <class S>
concept ReflectedRecord = requires(RecordBuilder<S>& b) { S::Reflect(b); };

template <ReflectedRecord S>
struct Codec<S> {
  static const RecordBuilder<S>& Members() {
    static const RecordBuilder<S> b = [] {
      RecordBuilder<S> r;
      S::Reflect(r);
      return r;
    }();
    return b;
  }
  static const char* TypeName() { return "record"; }
  static Json Write(const S& s) {
    Json out = Json::object();
    for (const auto& m : Members().members) out[m.name] = m.write(s);
    return out;
  }
  static void Read(const Json& j, S& s, CodecContext& ctx) {
    if (!j.is_object()) {
      ctx.Fail("expected a record, got " + JsonTypeName(j));
      return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      const typename RecordBuilder<S>::Member* found = nullptr;
      for (const auto& m : Members().members)
        if (m.name == it.key()) found = &m;
      if (!found) {
        ctx.Fail("unknown field \"" + it.key() + "\"");
        continue;
      }
      size_t before = ctx.errors.size();
      found->read(it.value(), s, ctx);
      ctx.PrefixErrorsSince(before, "." + it.key());
    }
  }
};

}  // namespace outpost
