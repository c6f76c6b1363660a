#include "platform/PlatformModules.h"

#include <memory>
#include <vector>

#include "platform/anim/AnimatorSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneBuilder.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsModules.h"
#include "platform/services/Analytics.h"
#include "platform/services/LocalNotifications.h"

namespace outpost {

namespace {

struct ModuleSet {
  explicit ModuleSet(const std::string& contentDir) : audio(contentDir), anim(contentDir) {
    view = {&audio, &anim, &input};
  }
  AudioSystem audio;
  AnimatorSystem anim;
  InputSystem input;
  PlatformModules view;
};

// The one system the engine sees, owned by the engine. The modules behind it are freed when
// the engine shuts down, and from then on the host forwards nothing. Frame order inside: audio
// advances before input routes this frame's presses (a sound a press starts begins at 0),
// animation after updates.
class ModuleHost : public EngineSystem {
 public:
  explicit ModuleHost(Engine& engine) : set_(std::make_unique<ModuleSet>(engine.Config().contentDir)) {}

  const PlatformModules* View() const { return set_ ? &set_->view : nullptr; }

  void BeginFrame(Engine& e) override {
    if (!set_) return;
    set_->audio.BeginFrame(e);
    set_->input.BeginFrame(e);
  }
  void FixedStep(Engine&, float) override {}
  void AfterUpdate(Engine& e) override {
    if (set_) set_->anim.AfterUpdate(e);
  }
  void EndFrame(Engine& e) override {
    if (set_) set_->audio.EndFrame(e);
  }
  void SceneLoading(Engine& e, Scene& scene, std::vector<std::string>& errors) override {
    if (!set_) return;
    set_->audio.SceneLoading(e, scene, errors);
    set_->anim.SceneLoading(e, scene, errors);
  }
  void SceneLoaded(Engine& e, Scene& scene) override {
    if (!set_) return;
    set_->audio.SceneLoaded(e, scene);
    set_->anim.SceneLoaded(e, scene);
    set_->input.SceneLoaded(e, scene);
  }
  void SceneUnloaded(Engine& e, Scene& scene) override {
    if (!set_) return;
    set_->audio.SceneUnloaded(e, scene);
    set_->anim.SceneUnloaded(e, scene);
    set_->input.SceneUnloaded(e, scene);
    // The persistent scene goes last, in Engine::Shutdown: the engine is done.
    if (&scene == &e.PersistentScene()) set_.reset();
  }

 private:
  std::unique_ptr<ModuleSet> set_;
};

}  // namespace

void InstallPlatformModules(Engine& engine) {
  if (engine.Owned<ModuleHost>()) return;
  // Physics steps and navigation, and the device services, come with the rest: one call sets
  // up everything of the engine a scene may need.
  InstallPhysicsModules(engine);
  Analytics::Install(engine);
  LocalNotifications::Install(engine);
  static const bool sections = [] {
    SceneBuilder::AllowSection("audioClips");
    SceneBuilder::AllowSection("animatorControllers");
    return true;
  }();
  (void)sections;
  engine.Own<ModuleHost>(engine);
}

const PlatformModules* FindPlatformModules(const Engine& engine) {
  const ModuleHost* h = engine.Owned<ModuleHost>();
  return h ? h->View() : nullptr;
}

}  // namespace outpost
