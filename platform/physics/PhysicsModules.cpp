#include "platform/physics/PhysicsModules.h"

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneBuilder.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"

namespace outpost {

namespace {

struct ModuleSet {
  explicit ModuleSet(Engine& engine) : navigation(engine), physics(engine) { view = {&physics, &navigation}; }
  NavigationSystem navigation;
  PhysicsSystem physics;
  PhysicsModules view;
};

class PhysicsHost;
void Retire(PhysicsHost* host);

// The one system the engine sees. The engine cannot take a system out, and runs Shutdown
// twice when it is shut down before its destructor, so the host itself is kept (a few bytes
// an engine) while the systems behind it go when the engine shuts down.
class PhysicsHost : public EngineSystem {
 public:
  explicit PhysicsHost(Engine& engine) : engine_(&engine), set_(std::make_unique<ModuleSet>(engine)) {}

  const Engine* Owner() const { return set_ ? engine_ : nullptr; }
  const PhysicsModules* View() const { return set_ ? &set_->view : nullptr; }

  void FixedStep(Engine& e, float dt) override {
    if (!set_) return;
    set_->navigation.FixedStep(e, dt);
    set_->physics.FixedStep(e, dt);
  }
  void SceneLoading(Engine& e, Scene& scene, std::vector<std::string>& errors) override {
    if (!set_) return;
    set_->physics.SceneLoading(e, scene, errors);
    set_->navigation.SceneLoading(e, scene, errors);
  }
  void SceneLoaded(Engine& e, Scene& scene) override {
    if (!set_) return;
    set_->physics.SceneLoaded(e, scene);
    set_->navigation.SceneLoaded(e, scene);
  }
  void SceneUnloaded(Engine& e, Scene& scene) override {
    if (!set_) return;
    set_->physics.SceneUnloaded(e, scene);
    set_->navigation.SceneUnloaded(e, scene);
    // The persistent scene goes last, in Engine::Shutdown: the engine is done.
    if (&scene == &e.PersistentScene()) {
      set_.reset();
      Retire(this);
    }
  }

 private:
  Engine* engine_;
  std::unique_ptr<ModuleSet> set_;
};

std::vector<std::unique_ptr<PhysicsHost>>& Hosts() {
  static std::vector<std::unique_ptr<PhysicsHost>> hosts;
  return hosts;
}
std::vector<std::unique_ptr<PhysicsHost>>& Retired() {
  static std::vector<std::unique_ptr<PhysicsHost>> retired;
  return retired;
}

void Retire(PhysicsHost* host) {
  auto& live = Hosts();
  for (size_t i = 0; i < live.size(); ++i)
    if (live[i].get() == host) {
      Retired().push_back(std::move(live[i]));
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

PhysicsHost* LiveHost(const Engine& engine) {
  for (auto& h : Hosts())
    if (h->Owner() == &engine) return h.get();
  return nullptr;
}

void Missing(const char* user) {
  static bool told = false;
  if (!user || told) return;
  told = true;
  LogLine(std::string("Physics: ") + user +
          " needs the physics modules; call InstallPhysicsModules(engine) after creating the engine");
}

}  // namespace

void InstallPhysicsModules(Engine& engine) {
  if (LiveHost(engine)) return;
  static const bool section = [] {
    SceneBuilder::AllowSection("geometry");
    return true;
  }();
  (void)section;
  Hosts().push_back(std::make_unique<PhysicsHost>(engine));
  engine.AddSystem(Hosts().back().get());
}

const PhysicsModules* FindPhysicsModules(const Engine& engine) {
  PhysicsHost* h = LiveHost(engine);
  return h ? h->View() : nullptr;
}

PhysicsSystem* PhysicsSystem::Of(const Engine& engine, const char* user) {
  const PhysicsModules* m = FindPhysicsModules(engine);
  if (!m) Missing(user);
  return m ? m->physics : nullptr;
}

NavigationSystem* NavigationSystem::Of(const Engine& engine, const char* user) {
  const PhysicsModules* m = FindPhysicsModules(engine);
  if (!m) Missing(user);
  return m ? m->navigation : nullptr;
}

}  // namespace outpost
