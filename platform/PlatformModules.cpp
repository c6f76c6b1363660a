#include "platform/PlatformModules.h"

#include <memory>
#include <vector>

#include "platform/anim/AnimatorSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneBuilder.h"
#include "platform/input/InputSystem.h"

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

// The one system the engine sees. The engine has no way to take a system out at its end, and
// its destructor runs Shutdown again after an explicit one, so the host itself is never freed
// (a few bytes an engine); the modules behind it are freed when the engine shuts down, and
// from then on the host forwards nothing. Frame order inside: audio advances before input
// routes this frame's presses (a sound a press starts begins at 0), animation after updates.
class ModuleHost;
void Retire(ModuleHost* host);

class ModuleHost : public EngineSystem {
 public:
  ModuleHost(Engine& engine) : engine_(&engine), set_(std::make_unique<ModuleSet>(engine.Config().contentDir)) {}

  const Engine* Owner() const { return set_ ? engine_ : nullptr; }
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
    if (&scene == &e.PersistentScene()) {
      set_.reset();
      Retire(this);
    }
  }

 private:
  Engine* engine_;
  std::unique_ptr<ModuleSet> set_;
};

// Hosts of live engines (usually one), and of engines that have shut down.
std::vector<std::unique_ptr<ModuleHost>>& Hosts() {
  static std::vector<std::unique_ptr<ModuleHost>> hosts;
  return hosts;
}
std::vector<std::unique_ptr<ModuleHost>>& Retired() {
  static std::vector<std::unique_ptr<ModuleHost>> retired;
  return retired;
}

void Retire(ModuleHost* host) {
  auto& live = Hosts();
  for (size_t i = 0; i < live.size(); ++i)
    if (live[i].get() == host) {
      Retired().push_back(std::move(live[i]));
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

ModuleHost* LiveHost(const Engine& engine) {
  for (auto& h : Hosts())
    if (h->Owner() == &engine) return h.get();
  return nullptr;
}

}  // namespace

void InstallPlatformModules(Engine& engine) {
  // A live host at this address is this engine's: an engine's host retires before the
  // engine's memory can be reused.
  if (LiveHost(engine)) return;
  static const bool sections = [] {
    SceneBuilder::AllowSection("audioClips");
    SceneBuilder::AllowSection("animatorControllers");
    return true;
  }();
  (void)sections;
  Hosts().push_back(std::make_unique<ModuleHost>(engine));
  engine.AddSystem(Hosts().back().get());
}

const PlatformModules* FindPlatformModules(const Engine& engine) {
  ModuleHost* h = LiveHost(engine);
  return h ? h->View() : nullptr;
}

}  // namespace outpost
