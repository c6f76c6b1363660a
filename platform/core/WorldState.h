#pragma once
// The object world's internals: indexes, per-phase lists, queues and the lifecycle steps that
// objects, components, the scene builder and the frame call. Private to platform/core: no
// other folder includes this header.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Codec.h"
#include "platform/core/World.h"

namespace outpost {

class Scene;

struct WorldState {
  explicit WorldState(Engine& e) : engine(e) {}

  enum Phase { kUpdate, kLate, kFixed };

  // Lifecycle steps, called by Entity, Component, the scene loader and the frame.
  void OnActiveChanged(Entity* e);
  void OnEnabledChanged(Component* c);
  void OnTagChanged(Entity* e, const std::string& oldTag);
  Component* AttachComponent(Entity* e, const ClassInfo& cls);
  std::shared_ptr<Entity> NewEntity(std::string name);
  // Indexes an object, its children and its components once it is in a scene.
  void Register(Entity* e);
  void SetSceneRecursive(Entity* e, Scene* s);
  void DestroyNow(Entity* e);
  void DestroyComponentNow(Component* c, bool detach);

  // Frame phases.
  void FlushStarts();
  void RunPhase(Phase phase);
  void SweepDestroyed(double now);

  // The scene new root objects go into: the active one, else the persistent one.
  Scene* RootScene() const;
  // Puts a new object tree under `parent` (or among the roots of RootScene()), indexes it and
  // activates it as its flags say.
  Entity* Place(std::shared_ptr<Entity> e, Entity* parent);
  void StartRunning(Component* c);
  void StopRunning(Component* c);
  void AddToLists(Component* c);
  void RemoveFromLists(Component* c);
  void Unindex(Entity* e);
  // A whole scene going: objects and components leave the tag and class lists in one pass at
  // the end rather than one at a time (each removal is a walk of its list, so a scene's
  // teardown grew with the square of its size). Look-ups pass over the destroyed ones meanwhile,
  // whose memory is kept until the lists are clean. Calls nest.
  void BeginTeardown() { ++teardown; }
  void EndTeardown();
  std::shared_ptr<Entity> CloneTree(const Entity& src, std::unordered_map<uint64_t, Entity*>& remap,
                                    std::vector<std::pair<const Component*, Component*>>& pairs);
  // Runs a lifecycle callback; an exception is logged with the class, moment and object.
  template <class F>
  bool Guard(const char* moment, Component* c, F&& call);

  struct DelayedDestroy {
    double due;
    std::weak_ptr<Entity> target;
  };

  Engine& engine;
  uint64_t nextEntityId = 1;
  std::unordered_map<uint64_t, std::weak_ptr<Entity>> byId;
  std::unordered_map<std::string, std::vector<Entity*>, StringHash, std::equal_to<>> byTag;
  std::unordered_map<const ClassInfo*, std::vector<Component*>> byClass;

  std::vector<Component*> lists[3];
  bool listDirty[3] = {false, false, false};
  std::vector<std::weak_ptr<Component>> startQueue;
  std::vector<std::weak_ptr<Component>> startBatch;  // reused by FlushStarts
  std::vector<std::weak_ptr<Entity>> destroyQueue;
  std::vector<std::weak_ptr<Component>> componentDestroyQueue;
  std::vector<DelayedDestroy> delayedDestroys;
  int teardown = 0;
  std::vector<std::shared_ptr<Entity>> tornEntities;
  std::vector<std::shared_ptr<Component>> tornComponents;
};

// Logs an exception thrown by a component's callback; the frame goes on.
void LogCallbackFailure(const char* moment, const Component& c, const char* what);

template <class F>
bool WorldState::Guard(const char* moment, Component* c, F&& call) {
  try {
    call();
    return true;
  } catch (const std::exception& ex) {
    LogCallbackFailure(moment, *c, ex.what());
  } catch (...) {
    LogCallbackFailure(moment, *c, nullptr);
  }
  return false;
}

}  // namespace outpost
