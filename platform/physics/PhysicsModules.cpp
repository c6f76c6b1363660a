#include "platform/physics/PhysicsModules.h"

#include <string>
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

// The one system the engine sees; it owns the two and calls them in frame order.
class PhysicsHost : public EngineSystem {
 public:
  explicit PhysicsHost(Engine& engine) : set_(engine) {}
  const PhysicsModules* View() const { return &set_.view; }

  void FixedStep(Engine& e, float dt) override {
    set_.navigation.FixedStep(e, dt);
    set_.physics.FixedStep(e, dt);
  }
  void SceneLoading(Engine& e, Scene& scene, std::vector<std::string>& errors) override {
    set_.physics.SceneLoading(e, scene, errors);
    set_.navigation.SceneLoading(e, scene, errors);
  }
  void SceneLoaded(Engine& e, Scene& scene) override {
    set_.physics.SceneLoaded(e, scene);
    set_.navigation.SceneLoaded(e, scene);
  }
  void SceneUnloaded(Engine& e, Scene& scene) override {
    set_.physics.SceneUnloaded(e, scene);
    set_.navigation.SceneUnloaded(e, scene);
  }

 private:
  ModuleSet set_;
};

void Missing(const char* user) {
  static bool told = false;
  if (!user || told) return;
  told = true;
  LogLine(std::string("Physics: ") + user +
          " needs the physics modules; call InstallPhysicsModules(engine) after creating the engine");
}

}  // namespace

void InstallPhysicsModules(Engine& engine) {
  static const bool section = [] {
    SceneBuilder::AllowSection("geometry");
    return true;
  }();
  (void)section;
  engine.Own<PhysicsHost>(engine);  // once per engine, destroyed with it
}

const PhysicsModules* FindPhysicsModules(const Engine& engine) {
  PhysicsHost* h = engine.Owned<PhysicsHost>();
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
