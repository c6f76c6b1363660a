#pragma once
// The engine: loaded scenes, the frame loop, time, sequences, scheduled calls, the settings
// store and the device services. One engine is live per process at a time; components reach
// it through GetEngine().
//
// A frame, in order (RunFrame):
//   1. time      advance game and real time (a long frame counts as maximumDeltaTime)
//   2. systems   BeginFrame (input)
//   3. starts    OnStart of components that became active since the last frame
//   4. physics   for each fixed step due: OnFixedUpdate, then the systems' FixedStep
//                (simulation, trigger enter/stay/exit)
//   5. starts    again, for components that became active during the physics steps
//   6. update    OnUpdate
//   7. timers    timed sequences, then scheduled calls, whose waits are over
//   8. systems   AfterUpdate
//   9. late      OnLateUpdate
//  10. systems   UiPass
//  11. destroy   objects and components marked for destruction (also delayed ones now due)
//  12. scenes    a requested scene switch takes effect
//  13. store     every settings write of the frame committed in one transaction
//  14. systems   EndFrame (drawing)
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/AppServices.h"
#include "platform/core/DeviceClock.h"
#include "platform/core/Entity.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SequenceScheduler.h"
#include "platform/core/Time.h"

namespace outpost {

class SettingsStore;

struct EngineConfig {
  bool headless = true;
  uint64_t seed = 1;
  std::optional<LocalSeconds> clockStart;  // simulated device clock; system clock when empty
  std::string dataDir;                     // save folder; memory-only store when empty
  std::string contentDir = OUTPOST_CONTENT_DIR;
};

// An asynchronous scene load. Progress rises while the scene is read and built and reaches
// 0.9 when it is ready to replace the current scene; the switch happens at the end of that
// frame (when activation is allowed) and then `done` is set and progress is 1.
struct SceneLoad {
  std::string sceneName;
  float progress = 0;
  bool done = false;
  bool failed = false;
  bool allowActivation = true;
  std::string error;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();
  const EngineConfig& Config() const { return config_; }

  // One frame of `unscaledSeconds` of real time.
  void RunFrame(double unscaledSeconds);
  // Commits the store and unloads every scene (their OnDisable/OnDestroy run). Runs once;
  // the destructor calls it when nobody did.
  void Shutdown();

  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  SequenceScheduler& Sequences() { return sequences_; }
  SettingsStore& Store() { return *store_; }
  Random& GetRandom() { return random_; }
  DeviceClock& Clock() { return clock_; }
  AppServices& App() { return app_; }

  // Scenes. The build list (content/scenes/build.json) gives each scene its index.
  const std::vector<std::string>& BuildList() const { return buildList_; }
  int BuildIndexOf(std::string_view name) const;
  // Replaces the current scene at once. Returns false (and logs why) when the scene cannot be
  // loaded; the current scene then stays.
  bool LoadSceneNow(const std::string& name);
  // Replaces the current scene at the end of this frame.
  void LoadScene(const std::string& name);
  void LoadScene(int buildIndex);
  std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
  std::shared_ptr<SceneLoad> LoadSceneAsync(int buildIndex);
  Scene* ActiveScene() const { return active_.get(); }
  Scene& PersistentScene() { return *persistent_; }
  std::vector<Scene*> LoadedScenes() const;
  // The last load error (file, object path, field and what is wrong), empty after a good load.
  const std::string& LastLoadError() const { return lastLoadError_; }

  // Objects.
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
  std::vector<Entity*> FindAllWithTag(std::string_view tag, bool includeInactive = false) const;
  Component* FindComponent(const ClassInfo& cls, bool includeInactive = false) const;
  std::vector<Component*> FindComponents(const ClassInfo& cls, bool includeInactive = false) const;
  template <class T>
  T* FindComponent(bool includeInactive = false) const {
    return static_cast<T*>(FindComponent(ClassOf<T>(), includeInactive));
  }
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : FindComponents(ClassOf<T>(), includeInactive)) out.push_back(static_cast<T*>(c));
    return out;
  }

  // Bound operations by name.
  bool CallOp(Component& target, std::string_view op, const OpArg& arg, std::string& error);
  // Calls `name` on every component of the object that has such an operation. Returns
  // whether any did; a missing receiver is not an error.
  bool SendMessage(Entity* target, std::string_view name, const OpArg& arg = {});

  // Application going to (true) or coming back from (false) the background.
  void SetApplicationPaused(bool paused);
  bool ApplicationPaused() const { return appPaused_; }

  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);
  // A system (or service) the engine owns, created once per engine and found by its type.
  // It takes part in the frame like an added one and is destroyed with the engine, after
  // Shutdown, in the reverse order of creation.
  template <class T, class... Args>
  T& Own(Args&&... args) {
    if (T* existing = Owned<T>()) return *existing;
    auto holder = std::make_unique<OwnedHolder<T>>(std::forward<Args>(args)...);
    T& ref = holder->value;
    if constexpr (std::is_base_of_v<EngineSystem, T>) AddSystem(&ref);
    owned_.push_back(std::move(holder));
    return ref;
  }
  template <class T>
  T* Owned() const {
    for (auto& h : owned_)
      if (auto* typed = dynamic_cast<OwnedHolder<T>*>(h.get())) return &typed->value;
    return nullptr;
  }

  // Used by components and entities; not for game code.
  void OnActiveChanged(Entity* e);
  void OnEnabledChanged(Component* c);
  void OnTagChanged(Entity* e, const std::string& oldTag);
  Component* AttachComponent(Entity* e, const ClassInfo& cls);
  void ScheduleInvoke(Component* c, std::string_view op, double delay, double interval);
  void CancelInvokes(Component* c, std::string_view op, bool all);
  bool HasInvoke(const Component* c, std::string_view op, bool any) const;
  std::shared_ptr<Entity> NewEntity(std::string name);
  void Register(Entity* e);  // indexes an object and its components once it is in a scene
  void SetSceneRecursive(Entity* e, Scene* s);

 private:
  friend class SceneBuilder;
  struct OwnedBase {
    virtual ~OwnedBase() = default;
  };
  template <class T>
  struct OwnedHolder : OwnedBase {
    template <class... Args>
    explicit OwnedHolder(Args&&... args) : value(std::forward<Args>(args)...) {}
    T value;
  };
  enum Phase { kUpdate, kLate, kFixed };
  struct Invocation {
    double due;
    double interval;  // < 0: once
    uint64_t order;
    std::weak_ptr<Component> target;
    std::string op;
    bool cancelled = false;
  };
  struct DelayedDestroy {
    double due;
    std::weak_ptr<Entity> target;
  };
  struct PendingSwitch {
    std::string name;
    std::shared_ptr<SceneLoad> load;
  };

  void StartRunning(Component* c);
  void StopRunning(Component* c);
  void AddToLists(Component* c);
  void RemoveFromLists(Component* c);
  void FlushStarts();
  void RunPhase(Phase phase);
  void RunInvokes();
  void SweepDestroyed();
  void DestroyNow(Entity* e);
  void DestroyComponentNow(Component* c, bool detach);
  void Unindex(Entity* e);
  void SwitchScenes();
  void AdvanceAsyncLoads();
  std::unique_ptr<Scene> BuildScene(const std::string& name, std::string& error);
  void Activate(std::unique_ptr<Scene> scene);
  void UnloadActive();
  std::shared_ptr<Entity> CloneTree(const Entity& src, std::unordered_map<uint64_t, Entity*>& remap,
                                    std::vector<std::pair<const Component*, Component*>>& pairs);
  bool Guard(const char* moment, Component* c, const std::function<void()>& call);

  EngineConfig config_;
  Time time_;
  double accumulator_ = 0;
  SequenceScheduler sequences_;
  std::unique_ptr<SettingsStore> store_;
  Random random_;
  DeviceClock clock_;
  AppServices app_;
  bool appPaused_ = false;
  bool shutDown_ = false;  // Shutdown ran; the destructor does not run it again

  std::vector<std::string> buildList_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<PendingSwitch> pendingSwitches_;
  std::vector<std::shared_ptr<SceneLoad>> asyncLoads_;
  std::string lastLoadError_;

  uint64_t nextEntityId_ = 1;
  std::unordered_map<uint64_t, std::weak_ptr<Entity>> byId_;
  std::unordered_map<std::string, std::vector<Entity*>, StringHash, std::equal_to<>> byTag_;
  std::unordered_map<const ClassInfo*, std::vector<Component*>> byClass_;

  std::vector<Component*> lists_[3];
  bool listDirty_[3] = {false, false, false};
  std::vector<std::weak_ptr<Component>> startQueue_;
  std::vector<std::weak_ptr<Entity>> destroyQueue_;
  std::vector<std::weak_ptr<Component>> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Invocation> invocations_;
  uint64_t invokeOrder_ = 0;
  std::vector<EngineSystem*> systems_;
  std::vector<std::unique_ptr<OwnedBase>> owned_;
};

}  // namespace outpost
