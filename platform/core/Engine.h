#pragma once
// The engine: the frame loop and time over three parts and a set of services.
//
//   Objects()  the object world: objects, components, lifecycle, spawning, destruction, look-ups
//   Scenes()   the scene loader: build list, active and persistent scenes, loads
//   Calls()    the scheduler: scheduled calls by name and timed sequences
//   Get<T>()   services found by type (input, audio, physics, ...; Services.h), each with a
//              null stand-in, and per-engine shared state
//
// Class-wide instances (ClassInstance.h) live in the engine too. Two engines in one process
// share nothing; a component reaches its own engine through GetEngine().
//
// A frame, in order (RunFrame):
//   1. time      advance game and real time (a long frame counts as maximumDeltaTime)
//   2. systems   BeginFrame (audio, input)
//   3. starts    OnStart of components that became active since the last frame
//   4. physics   for each fixed step due: OnFixedUpdate, then the systems' FixedStep
//                (navigation, then the simulation with trigger enter/stay/exit)
//   5. starts    again, for components that became active during the physics steps
//   6. update    OnUpdate
//   7. timers    timed sequences, then scheduled calls, whose waits are over
//   8. systems   AfterUpdate (notifications, animation)
//   9. late      OnLateUpdate
//  10. systems   UiPass
//  11. destroy   objects and components marked for destruction (also delayed ones now due)
//  12. scenes    a requested scene switch takes effect
//  13. store     every settings write of the frame committed in one transaction
//  14. systems   EndFrame (the audio device)
// The order of systems within each phase is written in one place: SystemOrder.h.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/ClassInstance.h"
#include "platform/core/DeviceClock.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Random.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"

namespace outpost {

class AppServices;
class Component;
class Scheduler;
class SceneLoader;
class SettingsStore;
class World;

// The game's content folder in this build's source tree. Only one file of the engine knows
// the path, so every other file compiles the same wherever the tree is (a shared compiler
// cache then serves every clone).
std::string DefaultContentDir();

struct EngineConfig {
  bool headless = true;
  uint64_t seed = 1;
  std::optional<LocalSeconds> clockStart;  // simulated device clock; system clock when empty
  std::string dataDir;                     // save folder; memory-only store when empty
  // Files worked out from the content alone (navigation meshes), shared by every save
  // folder; empty: kept in the save folder.
  std::string cacheDir;
  std::string contentDir = DefaultContentDir();
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineConfig& Config() const { return config_; }

  // One frame of `unscaledSeconds` of real time.
  void RunFrame(double unscaledSeconds);
  // Commits the store and unloads every scene (their OnDisable/OnDestroy run, the systems
  // hear of it). Runs once; the destructor calls it when nobody did.
  void Shutdown();

  World& Objects() { return *world_; }
  const World& Objects() const { return *world_; }
  SceneLoader& Scenes() { return *scenes_; }
  const SceneLoader& Scenes() const { return *scenes_; }
  Scheduler& Calls() { return *calls_; }

  Time& GetTime() { return time_; }
  // Game time not yet stepped by physics (less than one fixed step); a replay restores it with
  // the time of the moment it starts from.
  double PhysicsBacklog() const { return accumulator_; }
  void SetPhysicsBacklog(double seconds) { accumulator_ = seconds; }
  const Time& GetTime() const { return time_; }
  SettingsStore& Store() { return *store_; }
  Random& GetRandom() { return random_; }
  DeviceClock& Clock() { return clock_; }
  AppServices& App() { return *app_; }

  // Services (Services.h). Provide makes one per engine; an EngineSystem takes part in the
  // frame in the order SystemOrder.h gives.
  template <class T>
  T& Get() {
    return services_.Get<T>();
  }
  template <class T>
  T* Find() const {
    return services_.Find<T>();
  }
  template <class T, class... Args>
  T& Provide(Args&&... args) {
    const bool had = services_.Find<T>() != nullptr;
    T& made = services_.Provide<T>(std::forward<Args>(args)...);
    if constexpr (std::is_base_of_v<EngineSystem, T>)
      if (!had) AddSystem(&made);
    return made;
  }
  template <class T>
  void ProvideBy(Component& owner, T& impl) {
    services_.ProvideBy<T>(owner, impl);
  }
  template <class T>
  void Withdraw(const Component& owner) {
    services_.Withdraw<T>(owner);
  }

  // A system the caller owns (the window build's, a test's probe); it must outlive the engine
  // or be removed first.
  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  // Application going to (true) or coming back from (false) the background.
  void SetApplicationPaused(bool paused);
  bool ApplicationPaused() const { return appPaused_; }

  // Writes `line` to the debug log the first time `key` is seen by this engine: a data fault
  // in a per-frame step is reported once, not sixty times a second.
  void LogOnce(const std::string& key, const std::string& line);

 private:
  friend class SceneLoader;
  friend Component* detail::FindClassInstance(const Engine&, std::type_index, bool);
  friend void detail::SetClassInstance(Engine&, std::type_index, Component*);

  template <class F>
  void ForSystems(SystemPhase phase, F&& call) {
    for (EngineSystem* s : byPhase_[static_cast<size_t>(phase)]) call(*s);
  }
  void SortSystems();

  EngineConfig config_;
  Time time_;
  double accumulator_ = 0;
  std::unique_ptr<SettingsStore> store_;
  Random random_;
  DeviceClock clock_;
  std::unique_ptr<AppServices> app_;
  bool appPaused_ = false;
  bool shutDown_ = false;  // Shutdown ran; the destructor does not run it again

  // Declared so that they go in reverse: systems and services after the world is empty.
  Services services_;
  std::vector<EngineSystem*> systems_;  // in the order added
  std::vector<EngineSystem*> byPhase_[kSystemPhaseCount];
  std::unique_ptr<Scheduler> calls_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneLoader> scenes_;
  // Class-wide instances by slot; holds the last instance's memory until the engine goes.
  std::unordered_map<std::type_index, std::shared_ptr<Component>> instances_;
  std::unordered_set<std::string> loggedOnce_;
};

}  // namespace outpost
