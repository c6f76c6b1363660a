#pragma once
// The class registry: each component class declares, once, its configurable fields, its
// state fields and its bound operations by name. Scene data, scheduled calls by name,
// button bindings, messages, the console and the inspector all go through it.
//
//   void MyEnemySpawner::Reflect(ClassBuilder<MyEnemySpawner>& c) {
//     c.Field("enemyPower", &MyEnemySpawner::enemyPower);
//     c.State("totalEnemiesSpawned", &MyEnemySpawner::totalEnemiesSpawned);
//     c.Op("SpawnEnemy", &MyEnemySpawner::SpawnEnemy);
//   }
//   // once, at start-up:
//   Registry::Get().Add<MyEnemySpawner>("MyEnemySpawner");
//
// One class may also stand behind several names that scene data uses, each name with field
// and operation names of its own (AddNamed):
//
//   r.Add<DoorSound>("DoorSound");                 // fields and operations of DoorSound::Reflect
//   r.AddNamed<DoorSound>("GateSound", [](ClassBuilder<DoorSound>& c) {
//     c.Field("creak", &DoorSound::clip);
//     c.Op("Swing", &DoorSound::Play);
//   });
#include <functional>
#include <typeinfo>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <cmath>
#include <limits>
#include <variant>
#include <vector>

#include "platform/core/ClassInstance.h"
#include "platform/core/Codec.h"
#include "platform/core/Component.h"
// Components use their object in nearly every member; one include gives both.
#include "platform/core/Entity.h"

namespace outpost {

class Entity;

// The argument of a bound operation.
struct OpArg {
  std::variant<std::monostate, int, float, bool, std::string, Entity*> value;
  OpArg() = default;
  template <class T>
  OpArg(T v) : value(std::move(v)) {}
  OpArg(const char* s) : value(std::string(s)) {}
  // A finite double beyond the float range becomes an infinity: the plain conversion is undefined.
  OpArg(double d)
      : value(std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()) && std::isfinite(d)
                  ? std::copysign(std::numeric_limits<float>::infinity(), static_cast<float>(d > 0 ? 1 : -1))
                  : static_cast<float>(d)) {}
  bool Empty() const { return std::holds_alternative<std::monostate>(value); }
  std::string ToString() const;
};

enum class ArgKind { None, Int, Float, Bool, String, Object };
const char* ArgKindName(ArgKind k);

struct FieldInfo {
  std::string name;
  std::string typeName;
  bool isState = false;  // runtime state the console may read and set, not scene configuration
  bool computed = false;  // worked out when read: nothing to set, nothing a copy takes over
  std::function<Json(const Component&)> get;
  std::function<void(Component&, const Json&, CodecContext&)> set;
};

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  // Returns false (and explains in `error`) when the argument does not fit.
  std::function<bool(Component&, const OpArg&, std::string& error)> call;
};

struct ClassInfo {
  std::string name;
  const ClassInfo* base = nullptr;
  std::function<std::shared_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  // Which per-frame moments the class overrides, so the engine only calls those.
  bool hasUpdate = false, hasLateUpdate = false, hasFixedUpdate = false;

  const FieldInfo* FindField(std::string_view n) const;  // this class first, then its bases
  const OpInfo* FindOp(std::string_view n) const;
  bool IsA(const ClassInfo& other) const;
  // Every field of the class and its bases, base fields first.
  std::vector<const FieldInfo*> AllFields() const;
};

class Registry {
 public:
  static Registry& Get();

  // Registers T under `name` with the fields and operations of T::Reflect; ClassOf<T>() is
  // then this class.
  template <class T, class Base = void>
  ClassInfo& Add(std::string name);
  // Registers T under one more `name`, with the fields and operations `reflect` gives it
  // (called with a ClassBuilder<T>&), so each name keeps its own set. A component made by that
  // name reports it as its Class() and is found by GetComponent<T>; ClassOf<T>() (what
  // AddComponent<T> makes and FindComponents<T> looks for) stays the Add<T> one, and there is
  // none without it. A name registered before is kept as it was.
  template <class T, class Reflect>
  ClassInfo& AddNamed(std::string name, Reflect&& reflect);

  const ClassInfo* Find(std::string_view name) const;
  const std::vector<const ClassInfo*>& Classes() const { return ordered_; }

 private:
  std::unordered_map<std::string, std::unique_ptr<ClassInfo>, StringHash, std::equal_to<>> byName_;
  std::vector<const ClassInfo*> ordered_;
  ClassInfo& Insert(std::unique_ptr<ClassInfo> info);
  template <class T>
  static std::unique_ptr<ClassInfo> Make(std::string name);
};

template <class T>
struct ClassSlot {
  static inline const ClassInfo* info = nullptr;  // immutable: set once, when T registers
};

[[noreturn]] void FatalUnregistered(const char* typeName);

template <class T>
const ClassInfo& ClassOf() {
  if (!ClassSlot<T>::info) FatalUnregistered(typeid(T).name());
  return *ClassSlot<T>::info;
}

namespace detail {
template <class T>
struct ArgOf;
template <>
struct ArgOf<void> {
  static constexpr ArgKind kind = ArgKind::None;
};
template <>
struct ArgOf<int> {
  static constexpr ArgKind kind = ArgKind::Int;
};
template <>
struct ArgOf<float> {
  static constexpr ArgKind kind = ArgKind::Float;
};
template <>
struct ArgOf<bool> {
  static constexpr ArgKind kind = ArgKind::Bool;
};
template <>
struct ArgOf<std::string> {
  static constexpr ArgKind kind = ArgKind::String;
};
template <>
struct ArgOf<Entity*> {
  static constexpr ArgKind kind = ArgKind::Object;
};

bool ConvertArg(const OpArg& in, ArgKind kind, OpArg& out, std::string& error);
void StartReturnedSequence(Component& c, Sequence s);

template <class R>
void Finish(Component& c, R&& r) {
  if constexpr (std::is_same_v<std::decay_t<R>, Sequence>) StartReturnedSequence(c, std::move(r));
}
}  // namespace detail

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}
  // The name the class is being registered under.
  const std::string& Name() const { return info_.name; }

  template <class V>
  ClassBuilder& Field(std::string name, V T::*member) {
    info_.fields.push_back(MakeField(std::move(name), member, false));
    return *this;
  }
  template <class V>
  ClassBuilder& State(std::string name, V T::*member) {
    info_.fields.push_back(MakeField(std::move(name), member, true));
    return *this;
  }

  // State worked out when it is read (by the console or the inspector) rather than kept up
  // to date every frame; it cannot be set.
  template <class V>
  ClassBuilder& Computed(std::string name, V (T::*getter)() const) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = Codec<V>::TypeName();
    f.isState = true;
    f.computed = true;
    f.get = [getter](const Component& c) { return Codec<V>::Write((static_cast<const T&>(c).*getter)()); };
    f.set = [](Component&, const Json&, CodecContext& ctx) { ctx.Fail("worked out when read; it cannot be set"); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // Fields a class owns through a base that is not a registered component (an interface of
  // the game's whose data the class carries): registered under the class like its own.
  template <class V, class B>
    requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>)
  ClassBuilder& Field(std::string name, V B::*member) {
    return Field(std::move(name), static_cast<V T::*>(member));
  }
  template <class V, class B>
    requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>)
  ClassBuilder& State(std::string name, V B::*member) {
    return State(std::move(name), static_cast<V T::*>(member));
  }

  template <class R>
  ClassBuilder& Op(std::string name, R (T::*fn)()) {
    info_.ops.push_back({std::move(name), ArgKind::None, [fn](Component& c, const OpArg&, std::string&) {
                           if constexpr (std::is_void_v<R>)
                             (static_cast<T&>(c).*fn)();
                           else
                             detail::Finish(c, (static_cast<T&>(c).*fn)());
                           return true;
                         }});
    return *this;
  }
  template <class R, class A>
  ClassBuilder& Op(std::string name, R (T::*fn)(A)) {
    using Plain = std::conditional_t<std::is_same_v<std::decay_t<A>, std::string_view>, std::string, std::decay_t<A>>;
    constexpr ArgKind kind = detail::ArgOf<Plain>::kind;
    info_.ops.push_back({std::move(name), kind, [fn](Component& c, const OpArg& raw, std::string& error) {
                           OpArg arg;
                           if (!detail::ConvertArg(raw, kind, arg, error)) return false;
                           const Plain& v = std::get<Plain>(arg.value);
                           if constexpr (std::is_void_v<R>)
                             (static_cast<T&>(c).*fn)(v);
                           else
                             detail::Finish(c, (static_cast<T&>(c).*fn)(v));
                           return true;
                         }});
    return *this;
  }

 private:
  template <class V>
  static FieldInfo MakeField(std::string name, V T::*member, bool isState) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = Codec<V>::TypeName();
    f.isState = isState;
    f.get = [member](const Component& c) { return Codec<V>::Write(static_cast<const T&>(c).*member); };
    f.set = [member](Component& c, const Json& j, CodecContext& ctx) {
      Codec<V>::Read(j, static_cast<T&>(c).*member, ctx);
    };
    return f;
  }
  ClassInfo& info_;
};

template <class T>
std::unique_ptr<ClassInfo> Registry::Make(std::string name) {
  static_assert(std::is_base_of_v<Component, T>, "only components are registered");
  auto info = std::make_unique<ClassInfo>();
  info->name = std::move(name);
  if constexpr (!std::is_abstract_v<T>) info->create = [] { return std::make_shared<T>(); };
  // A class overrides a moment when its member is not the one inherited from Component.
  info->hasUpdate = !std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>;
  info->hasLateUpdate = !std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>;
  info->hasFixedUpdate = !std::is_same_v<decltype(&T::OnFixedUpdate), void (Component::*)()>;
  return info;
}

template <class T, class Base>
ClassInfo& Registry::Add(std::string name) {
  // Registering a name twice (two module lists naming one class) keeps the first, whole.
  if (auto it = byName_.find(name); it != byName_.end()) return *it->second;
  auto info = Make<T>(std::move(name));
  if constexpr (!std::is_void_v<Base>) info->base = &ClassOf<Base>();
  ClassInfo& stored = Insert(std::move(info));
  ClassSlot<T>::info = &stored;
  ClassBuilder<T> builder(stored);
  if constexpr (requires { T::Reflect(builder); }) T::Reflect(builder);
  return stored;
}

template <class T, class Reflect>
ClassInfo& Registry::AddNamed(std::string name, Reflect&& reflect) {
  if (auto it = byName_.find(name); it != byName_.end()) return *it->second;
  ClassInfo& stored = Insert(Make<T>(std::move(name)));
  ClassBuilder<T> builder(stored);
  reflect(builder);
  return stored;
}

}  // namespace outpost
