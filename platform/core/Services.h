#pragma once
// The engine's services, found by type: the one way any code reaches an engine's input,
// audio, animation, physics, navigation, device services, and per-engine state shared
// between components (hooks, class-wide events, counters).
//
//   Input& input = engine.Get<Input>();        // never null
//   PhysicsSystem* physics = engine.Find<PhysicsSystem>();  // nullptr unless provided
//
// Get<T>() returns what was provided for T; when nothing was, it makes T's null service once
// for this engine and returns that: `T::Null` when T names one (an interface's do-nothing
// implementation), else a T made from the engine (or default-made). A service type that sets
// `static constexpr const char* kServiceName` is logged once when its null stands in, so a
// missing install shows. Plain state types (neither a Null nor a service name: a struct of
// counters, a table of hooks) are provided on first use, and found from then on.
//
// Provided services are owned by the engine, or bound to a live component (ProvideBy): a
// bound service is found while its component is alive, after which its null stands in again.
// Everything is destroyed with the engine, newest first. Two engines share nothing.
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace outpost {

class Component;
class Engine;

namespace detail {
// T's null service: T::Null when T names one, else T itself.
template <class T>
auto NullTypeOf() {
  if constexpr (requires { typename T::Null; })
    return std::type_identity<typename T::Null>{};
  else
    return std::type_identity<T>{};
}
}  // namespace detail

class Services {
 public:
  explicit Services(Engine& engine) : engine_(engine) {}
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // The provided service, else this engine's null one.
  template <class T>
  T& Get() {
    if (T* found = Find<T>()) return *found;
    if constexpr (requires { typename T::Null; } || requires { T::kServiceName; })
      return NullFor<T>();
    else
      return Provide<T>();
  }
  // The provided service, or nullptr.
  template <class T>
  T* Find() const {
    return static_cast<T*>(Lookup(typeid(T)));
  }
  // Makes and owns the service for T, once: a second call returns the first one.
  template <class T, class... Args>
  T& Provide(Args&&... args) {
    if (T* existing = Find<T>()) return *existing;
    auto made = std::make_shared<T>(std::forward<Args>(args)...);
    T* typed = made.get();
    Store(typeid(T), std::shared_ptr<void>(made, typed), nullptr);
    return *typed;
  }
  // `impl`, which lives in `owner`, serves T while `owner` is alive.
  template <class T>
  void ProvideBy(Component& owner, T& impl) {
    Store(typeid(T), std::shared_ptr<void>(std::shared_ptr<void>(), &impl), &owner);
  }
  // Withdraws T's service if `owner` provided it.
  template <class T>
  void Withdraw(const Component& owner) {
    Drop(typeid(T), &owner);
  }
  // Destroys every service, newest first (the engine calls this as it goes).
  void Clear();

 private:
  struct Entry {
    std::shared_ptr<void> object;   // owns it, or aliases a bound component's member
    void* typed = nullptr;          // the service as the T it was provided for
    std::weak_ptr<Component> owner;  // set for bound services
    bool bound = false;
  };

  void* Lookup(std::type_index type) const;
  void Store(std::type_index type, std::shared_ptr<void> object, Component* owner);
  void Drop(std::type_index type, const Component* owner);
  void* FindNull(std::type_index type) const;
  void KeepNull(std::type_index type, std::shared_ptr<void> object, const char* serviceName);

  template <class T>
  T& NullFor() {
    if (void* made = FindNull(typeid(T))) return *static_cast<T*>(made);
    using N = typename decltype(detail::NullTypeOf<T>())::type;
    std::shared_ptr<N> null;
    if constexpr (std::is_constructible_v<N, Engine&>)
      null = std::make_shared<N>(engine_);
    else
      null = std::make_shared<N>();
    const char* name = nullptr;
    if constexpr (requires { T::kServiceName; }) name = T::kServiceName;
    T* typed = null.get();
    KeepNull(typeid(T), std::shared_ptr<void>(null, typed), name);
    return *typed;
  }

  Engine& engine_;
  std::unordered_map<std::type_index, Entry> provided_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> nulls_;
  // Every object made or taken, in order, so they go newest first.
  std::vector<std::shared_ptr<void>> made_;
};

}  // namespace outpost
