#pragma once
// Class-wide instance references (`Instance`, `instance`, ...), kept by the engine.
//
//   class MyEnemySpawner : public Component {
//    public:
//     static constexpr ClassInstance<MyEnemySpawner> instance{};
//   ...
//   instance.Set(this);                                  // in its creation step
//   if (auto* s = MyEnemySpawner::instance.Get(engine))  // only while it is live
//   MyEnemySpawner::instance.Last(engine)                // the last one, live or not
//
// The accessor itself holds nothing (it is a constant); the instance lives in a table of the
// engine keyed by the class (and an optional slot type, for a second reference of one class).
// The table keeps the last instance's memory, so its fields stay readable after its scene is
// gone, until the engine itself goes. Get() yields only a live instance (not destroyed), so a
// reference left over from an earlier scene reads as empty; reading a possibly dead one is the
// separate, explicit Last().
#include <typeindex>

namespace outpost {

class Component;
class Engine;

namespace detail {
Component* FindClassInstance(const Engine& engine, std::type_index slot, bool liveOnly);
void SetClassInstance(Engine& engine, std::type_index slot, Component* instance);
Engine& EngineOf(const Component& c);
}  // namespace detail

template <class T, class Slot = T>
struct ClassInstance {
  // The instance while it is live (set and not destroyed); nullptr otherwise.
  T* Get(const Engine& engine) const {
    return static_cast<T*>(detail::FindClassInstance(engine, typeid(Slot), true));
  }
  // The last instance set on this engine, live or not; nullptr when none ever was.
  T* Last(const Engine& engine) const {
    return static_cast<T*>(detail::FindClassInstance(engine, typeid(Slot), false));
  }
  bool IsLive(const Engine& engine) const { return Get(engine) != nullptr; }
  // Makes `instance` the class-wide one of its engine.
  void Set(T* instance) const {
    if (instance) detail::SetClassInstance(detail::EngineOf(*instance), typeid(Slot), instance);
  }
  void Clear(Engine& engine) const { detail::SetClassInstance(engine, typeid(Slot), nullptr); }
};

}  // namespace outpost
