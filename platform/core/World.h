#pragma once
// The engine's object world: every object and component of the loaded scenes, their
// lifecycle, spawning, destruction and look-ups. Reached as `engine.Objects()`.
//
// Destruction is marked during the frame and swept at its end (phase 11 of the frame); a
// destroyed object reads as empty through every Ref and compares equal to no object.
// Look-ups by tag and by component class are indexed; the ones that fill a caller's buffer
// allocate nothing once the buffer has grown to size.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace outpost {

class Component;
class Engine;
class Entity;
struct ClassInfo;
struct OpArg;
struct WorldState;

template <class T>
const ClassInfo& ClassOf();

class World {
 public:
  explicit World(Engine& engine);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // A new empty object under `parent`, or a root of the active scene.
  Entity* CreateEntity(std::string name, Entity* parent = nullptr);
  // A deep copy of `original` (children, components, configured field values); references
  // inside the copied tree point into the copy. Placed at a world position and rotation.
  Entity* Spawn(const Entity& original, Vec3 position, Quat rotation, Entity* parent = nullptr);
  // The same, keeping the original's local placement under `parent`.
  Entity* Spawn(const Entity& original, Entity* parent);
  // Marks for destruction at the end of the frame (after `delaySeconds` of game time).
  void Destroy(Entity* entity, float delaySeconds = 0);
  void Destroy(Component* component);
  void DestroyImmediate(Entity* entity);
  // Moves a root object to the persistent scene so that it survives scene loads.
  void DontDestroyOnLoad(Entity* entity);

  Entity* FindById(uint64_t id) const;
  // The first object with this tag that is active in the hierarchy.
  Entity* FindWithTag(std::string_view tag) const;
  // Every object with this tag (active ones unless `includeInactive`), into `out` (cleared first).
  void FindAllWithTag(std::string_view tag, std::vector<Entity*>& out, bool includeInactive = false) const;
  std::vector<Entity*> FindAllWithTag(std::string_view tag, bool includeInactive = false) const;
  // The first component of `cls` (or a subclass) on an object active in the hierarchy.
  Component* FindComponent(const ClassInfo& cls, bool includeInactive = false) const;
  // The first one that is running: enabled, on an active object, past its creation step.
  Component* FindRunning(const ClassInfo& cls) const;
  void FindComponents(const ClassInfo& cls, std::vector<Component*>& out, bool includeInactive = false) const;
  std::vector<Component*> FindComponents(const ClassInfo& cls, bool includeInactive = false) const;

  template <class T>
  T* FindComponent(bool includeInactive = false) const {
    return static_cast<T*>(FindComponent(ClassOf<T>(), includeInactive));
  }
  template <class T>
  T* FindRunning() const {
    return static_cast<T*>(FindRunning(ClassOf<T>()));
  }
  // Fills `out` (cleared first) with every live component of T, in the order they were added.
  template <class T>
  void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    ForEachComponent(ClassOf<T>(), includeInactive, [&](Component* c) { out.push_back(static_cast<T*>(c)); });
  }
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    FindComponents(out, includeInactive);
    return out;
  }

  // Bound operations by name.
  bool CallOp(Component& target, std::string_view op, const OpArg& arg, std::string& error);
  // Calls `name` on every component of the object that has such an operation. Returns
  // whether any did; a missing receiver is not an error.
  bool SendMessage(Entity* target, std::string_view name, const OpArg& arg);
  bool SendMessage(Entity* target, std::string_view name);

  // The engine's own state of the world (platform/core only).
  WorldState& State() { return *state_; }

 private:
  template <class F>
  void ForEachComponent(const ClassInfo& cls, bool includeInactive, F&& visit) const {
    const std::vector<Component*>* list = Indexed(cls);
    if (!list) return;
    for (Component* c : *list)
      if (Usable(*c, includeInactive)) visit(c);
  }
  const std::vector<Component*>* Indexed(const ClassInfo& cls) const;
  static bool Usable(const Component& c, bool includeInactive);

  std::unique_ptr<WorldState> state_;
};

}  // namespace outpost
