#pragma once
// The base of every component. Lifecycle moments, in the order the engine calls them:
//
//   OnCreate      once, when the object is first active in a loaded scene (at once for an
//                 active object, at its first activation for one that starts inactive)
//   OnEnable      each time the component becomes enabled on an active object
//   OnStart       once, before the component's first frame update
//   OnFixedUpdate every physics step (0.02 s of game time by default)
//   OnTrigger*    after the physics step that caused them
//   OnUpdate      every frame
//   (timed sequences and scheduled calls that are due)
//   OnLateUpdate  every frame, after all movement
//   OnDisable     each time it stops being enabled and active
//   OnDestroy     once, when it or its object is destroyed (only if OnCreate ran)
//   OnApplicationPause when the application goes to or comes back from the background
//
// docs/architecture.md has the whole frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace outpost {

class Entity;
class Engine;
class Collider;
struct ClassInfo;
struct OpArg;

template <class T>
const ClassInfo& ClassOf();

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnFixedUpdate() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  // The object this component sits on; nullptr once destroyed.
  Entity* GetEntity() const { return entity_; }
  Engine& GetEngine() const { return *engine_; }
  bool HasEngine() const { return engine_ != nullptr; }
  const ClassInfo& Class() const { return *class_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and created: the component receives updates.
  bool IsRunning() const { return running_; }
  bool IsAlive() const { return !destroyed_; }

  // Timed sequences owned by this component. They stop when the object is deactivated or
  // destroyed, and on StopAllSequences().
  SequenceId StartSequence(Sequence sequence);
  void StopSequence(SequenceId id);
  void StopAllSequences();

  // Scheduled calls of a bound operation by name, in game time. They run while the object is
  // inactive too, and end when the component is destroyed.
  void Invoke(std::string_view operation, float delaySeconds);
  void InvokeRepeating(std::string_view operation, float delaySeconds, float intervalSeconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view operation);
  bool IsInvoking(std::string_view operation) const;
  bool IsInvoking() const;

  // Shortcuts to the object's components.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

 private:
  friend class Entity;
  friend class SequenceScheduler;
  friend class SceneBuilder;
  friend class World;
  friend struct WorldState;

  Entity* entity_ = nullptr;
  Engine* engine_ = nullptr;
  const ClassInfo* class_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool running_ = false;
  bool destroyed_ = false;
  // Positions in the engine's per-phase lists (-1 when absent).
  int32_t updateSlot_ = -1, lateSlot_ = -1, fixedSlot_ = -1;
  std::vector<SequenceId> sequences_;
};

}  // namespace outpost
