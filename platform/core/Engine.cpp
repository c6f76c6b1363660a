#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/AppServices.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Scheduler.h"
#include "platform/core/WorldState.h"
#include "platform/store/SettingsStore.h"

namespace outpost {

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      clock_(config_.clockStart ? DeviceClock(*config_.clockStart) : DeviceClock()),
      app_(std::make_unique<AppServices>()),
      services_(*this) {
  app_->SetLaunchBrowser(!config_.headless);
  if (config_.dataDir.empty())
    store_ = std::make_unique<SettingsStore>();
  else
    store_ = SettingsStore::Open(config_.dataDir);
  // The store logs its own recovery message; the game shows RecoveryMessage() to the player.
  calls_ = std::make_unique<Scheduler>(*this);
  world_ = std::make_unique<World>(*this);
  scenes_ = std::make_unique<SceneLoader>(*this, config_.contentDir);
}

Engine::~Engine() {
  Shutdown();
  // Class-wide instances let go of the last components' memory, then the parts go, then the
  // services (newest first), once nothing can call them.
  instances_.clear();
  scenes_.reset();
  world_.reset();
  calls_.reset();
  systems_.clear();
  for (auto& list : byPhase_) list.clear();
  services_.Clear();
}

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  scenes_->UnloadAll();
  if (store_) store_->Commit();
}

// ---- Frame -------------------------------------------------------------------------

void Engine::RunFrame(double unscaledSeconds) {
  WorldState& world = world_->State();
  SequenceScheduler& sequences = calls_->Sequences();

  // 1. Time.
  double real = std::max(0.0, unscaledSeconds);
  time_.inFrame = true;
  time_.frameSeconds = real;
  double dt = std::min(real, static_cast<double>(time_.maximumDeltaTime));
  time_.unscaledDeltaTime = static_cast<float>(dt);
  time_.deltaTime = static_cast<float>(dt * time_.timeScale);
  time_.unscaledTime += dt;
  time_.realtimeSinceStartup += real;
  time_.time += dt * time_.timeScale;
  clock_.AdvanceSimulated(real);
  sequences.SetClocks(time_.time, time_.realtimeSinceStartup, time_.frameCount);

  // 2. Input and other early systems.
  ForSystems(SystemPhase::BeginFrame, [&](EngineSystem& s) { s.BeginFrame(*this); });

  // 3. Starts.
  world.FlushStarts();

  // 4. Physics steps from game time; a long frame catches up a bounded number of steps.
  accumulator_ += dt * time_.timeScale;
  int steps = 0;
  const double step = time_.fixedDeltaTime;
  if (step > 0) {
    while (accumulator_ >= step - 1e-9 && steps < time_.maxStepsPerFrame) {
      time_.inFixedStep = true;
      float frameDelta = time_.deltaTime;
      time_.deltaTime = static_cast<float>(step);
      world.RunPhase(WorldState::kFixed);
      ForSystems(SystemPhase::FixedStep, [&](EngineSystem& s) { s.FixedStep(*this, static_cast<float>(step)); });
      time_.deltaTime = frameDelta;
      time_.inFixedStep = false;
      time_.fixedTime += step;
      accumulator_ -= step;
      ++steps;
    }
    if (steps == time_.maxStepsPerFrame && accumulator_ > step) accumulator_ = 0;
  }

  // 5. Starts of components that became active during physics.
  world.FlushStarts();
  // 6. Frame updates.
  world.RunPhase(WorldState::kUpdate);
  // 7. Timed sequences and scheduled calls that are due.
  sequences.RunDue(time_.time, time_.realtimeSinceStartup, time_.frameCount);
  calls_->RunDue(time_.time);
  // 8.
  ForSystems(SystemPhase::AfterUpdate, [&](EngineSystem& s) { s.AfterUpdate(*this); });
  // 9. After-movement updates.
  world.RunPhase(WorldState::kLate);
  // 10. UI.
  ForSystems(SystemPhase::UiPass, [&](EngineSystem& s) { s.UiPass(*this); });
  // 11. Destruction marked during the frame.
  world.SweepDestroyed(time_.time);
  // 12. Scene switches.
  scenes_->AdvanceAsyncLoads();
  scenes_->SwitchScenes();
  // 13. One transaction for every settings write of the frame.
  store_->Commit();
  // 14. Drawing and the audio device.
  ForSystems(SystemPhase::EndFrame, [&](EngineSystem& s) { s.EndFrame(*this); });
  ++time_.frameCount;
  sequences.EndFrame();
  time_.inFrame = false;
}

// ---- Systems -----------------------------------------------------------------------

void Engine::AddSystem(EngineSystem* system) {
  if (!system || std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
  systems_.push_back(system);
  SortSystems();
}

void Engine::RemoveSystem(EngineSystem* system) {
  std::erase(systems_, system);
  SortSystems();
}

void Engine::SortSystems() {
  for (const PhaseOrder& phase : kSystemOrder) {
    auto& list = byPhase_[static_cast<size_t>(phase.phase)];
    list.clear();
    for (SystemId id : phase)
      for (EngineSystem* s : systems_)
        if (s->Id() == id) list.push_back(s);
    for (EngineSystem* s : systems_)
      if (s->Id() == SystemId::Other) list.push_back(s);
  }
}

void Engine::SetApplicationPaused(bool paused) {
  if (paused == appPaused_) return;
  appPaused_ = paused;
  // Every running component, in a stable order: by scene, then depth first.
  std::vector<std::weak_ptr<Component>> all;
  struct Visit {
    std::vector<std::weak_ptr<Component>>& out;
    void operator()(Entity* e) const {
      for (auto& c : e->Components())
        if (c->IsRunning()) out.push_back(c);
      for (auto& ch : e->Children()) (*this)(ch.get());
    }
  } visit{all};
  for (Scene* s : scenes_->LoadedScenes())
    for (auto& r : s->Roots()) visit(r.get());
  for (auto& w : all)
    if (auto c = w.lock(); c && c->IsAlive())
      world_->State().Guard("OnApplicationPause", c.get(), [&] { c->OnApplicationPause(paused); });
}

void Engine::LogOnce(const std::string& key, const std::string& line) {
  if (loggedOnce_.insert(key).second) LogLine(line);
}

// ---- Class-wide instances ------------------------------------------------------------

namespace detail {

Component* FindClassInstance(const Engine& engine, std::type_index slot, bool liveOnly) {
  auto it = engine.instances_.find(slot);
  if (it == engine.instances_.end() || !it->second) return nullptr;
  if (liveOnly && !it->second->IsAlive()) return nullptr;
  return it->second.get();
}

void SetClassInstance(Engine& engine, std::type_index slot, Component* instance) {
  if (instance)
    engine.instances_[slot] = instance->shared_from_this();
  else
    engine.instances_.erase(slot);
}

Engine& EngineOf(const Component& c) { return c.GetEngine(); }

}  // namespace detail

}  // namespace outpost
