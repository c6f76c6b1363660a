/*
 * Builds scenes, refuses those that break a rule and swaps an accepted one in for the current
 * scene. LoadSceneNow finishes BuildScene before Activate tears anything down, so a refusal leaves
 * the running scene untouched. Delayed requests meet in pendingSwitches_: LoadScene puts them
 * there directly, LoadSceneAsync by way of asyncLoads_ and AdvanceAsyncLoads. SwitchScenes empties
 * that queue, so it must run after AdvanceAsyncLoads for a ready load to switch in the same frame.
 */
#include "platform/core/SceneLoader.h"

#include <algorithm>
#include <exception>
#include <fstream>

#include "platform/core/Codec.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneBuilder.h"
#include "platform/core/WorldState.h"
#include "platform/store/SettingsStore.h"

namespace outpost {

SceneLoader::SceneLoader(Engine& engine, const std::string& contentDir)
    : engine_(engine), fileCache_(std::make_unique<SceneFileCache>()) {
  // Marked loaded by hand, since this scene never passes through Activate; -1 is also what
  // BuildIndexOf gives a name outside the build list.
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  persistent_->loaded_ = true;
  // The build list gives every scene its index.
  std::ifstream in(contentDir + "/scenes/build.json");
  if (in) {
    try {
      Json j = Json::parse(in);
      // A missing "scenes" key or an entry that is not a string throws into the catch below. Names
      // read before a bad entry stay listed: with a number in third place, indexes 0 and 1 still
      // work.
      for (auto& s : j.at("scenes")) buildList_.push_back(s.get<std::string>());
    } catch (const std::exception& e) {
      LogLine(std::string("Engine: content/scenes/build.json is unreadable: ") + e.what());
    }
  }
}

SceneLoader::~SceneLoader() = default;

std::unique_ptr<SceneFileCache> SceneLoader::TakeParsedFiles() {
  auto taken = std::move(fileCache_);
  // The move left fileCache_ null; a new one keeps later builds caching.
  fileCache_ = std::make_unique<SceneFileCache>();
  return taken;
}

int SceneLoader::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return static_cast<int>(i);
  return -1;
}

std::vector<Scene*> SceneLoader::LoadedScenes() const {
  std::vector<Scene*> out;
  if (active_) out.push_back(active_.get());
  out.push_back(persistent_.get());
  return out;
}

std::unique_ptr<Scene> SceneLoader::BuildScene(const std::string& name, std::string& error) {
  SceneBuilder builder(engine_, fileCache_.get());
  auto scene = builder.Build(name, BuildIndexOf(name), error);
  // The built scene holds copies of all it uses (objects, templates, sections).
  if (!keepParsedFiles_) fileCache_ = std::make_unique<SceneFileCache>();
  if (!scene) return nullptr;
  // The rules of what a scene must hold come before the systems build physics and
  // navigation for a scene that would be refused anyway.
  std::string refused;
  checks_.Raise(*scene, refused);
  if (!refused.empty()) {
    error = refused;
    return nullptr;
  }
  std::vector<std::string> errors;
  // Errors from the systems are gathered and joined one per line, unlike the checks, where the
  // first reason stands alone.
  engine_.ForSystems(SystemPhase::SceneLoading, [&](EngineSystem& s) { s.SceneLoading(engine_, *scene, errors); });
  if (!errors.empty()) {
    error = errors.front();
    for (size_t i = 1; i < errors.size(); ++i) error += "\n" + errors[i];
    return nullptr;
  }
  return scene;
}

void SceneLoader::AddCheck(Component& owner, SceneCheck check) {
  checks_.Subscribe(&owner, [check = std::move(check)](const Scene& scene, std::string& refused) {
    if (refused.empty()) refused = check(scene);
  });
}

void SceneLoader::UnloadActive() {
  if (!active_) return;
  WorldState& world = engine_.Objects().State();
  // Moved out first, so ActiveScene() is already null while objects are destroyed and a nested
  // UnloadActive returns at once.
  std::unique_ptr<Scene> old = std::move(active_);
  world.BeginTeardown();
  // Looping over a copy keeps the iteration valid if destroying an object changes old->roots_.
  auto roots = old->roots_;
  for (auto& r : roots) world.DestroyNow(r.get());
  auto templates = old->templates_;
  for (auto& t : templates) world.DestroyNow(t.get());
  world.EndTeardown();
  old->loaded_ = false;
  engine_.ForSystems(SystemPhase::SceneUnloaded, [&](EngineSystem& s) { s.SceneUnloaded(engine_, *old); });
}

void SceneLoader::UnloadAll() {
  UnloadActive();
  if (!persistent_) return;
  WorldState& world = engine_.Objects().State();
  auto roots = persistent_->roots_;
  world.BeginTeardown();
  for (auto& r : roots) world.DestroyNow(r.get());
  world.EndTeardown();
  engine_.ForSystems(SystemPhase::SceneUnloaded, [&](EngineSystem& s) { s.SceneUnloaded(engine_, *persistent_); });
}

void SceneLoader::Activate(std::unique_ptr<Scene> scene) {
  UnloadActive();
  // A level has ended (or the menu has): what it wrote goes into the save file itself, so a
  // full disk later in the run cannot take it.
  engine_.Store().Checkpoint();
  // Listeners reach the new scene only through the argument: active_ is still null here.
  activating_.Raise(*scene);
  WorldState& world = engine_.Objects().State();
  active_ = std::move(scene);
  active_->loaded_ = true;
  // Roots and templates are all registered before the first OnActiveChanged call, which only the
  // roots receive.
  for (auto& r : active_->roots_) world.Register(r.get());
  for (auto& t : active_->templates_) world.Register(t.get());
  auto roots = active_->roots_;
  for (auto& r : roots) world.OnActiveChanged(r.get());
  engine_.ForSystems(SystemPhase::SceneLoaded, [&](EngineSystem& s) { s.SceneLoaded(engine_, *active_); });
}

bool SceneLoader::LoadSceneNow(const std::string& name) {
  std::string error;
  auto scene = BuildScene(name, error);
  if (!scene) {
    lastLoadError_ = error;
    LogLine("Engine: scene \"" + name + "\" not loaded: " + error);
    return false;
  }
  lastLoadError_.clear();
  Activate(std::move(scene));
  return true;
}

// The null load marks a request without a progress handle; a bad name shows up only when
// SwitchScenes tries it.
void SceneLoader::LoadScene(const std::string& name) { pendingSwitches_.push_back({name, nullptr}); }

void SceneLoader::LoadScene(int buildIndex) {
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildList_.size()) {
    LogLine("Engine: no scene has build index " + std::to_string(buildIndex));
    return;
  }
  LoadScene(buildList_[static_cast<size_t>(buildIndex)]);
}

std::shared_ptr<SceneLoad> SceneLoader::LoadSceneAsync(const std::string& name) {
  auto load = std::make_shared<SceneLoad>();
  load->sceneName = name;
  asyncLoads_.push_back(load);
  return load;
}

std::shared_ptr<SceneLoad> SceneLoader::LoadSceneAsync(int buildIndex) {
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildList_.size()) {
    // Never enters asyncLoads_; it is returned already finished and failed, so the caller needs no
    // null test.
    auto load = std::make_shared<SceneLoad>();
    load->failed = true;
    load->done = true;
    load->error = "no scene has build index " + std::to_string(buildIndex);
    LogLine("Engine: " + load->error);
    return load;
  }
  return LoadSceneAsync(buildList_[static_cast<size_t>(buildIndex)]);
}

void SceneLoader::AdvanceAsyncLoads() {
  if (asyncLoads_.empty()) return;
  // A load takes a few frames: the progress a loading bar shows moves in steps up to 0.9,
  // and the switch follows in the frame after that.
  for (auto& load : asyncLoads_) {
    if (load->done) continue;
    if (load->progress < 0.9f) {
      // Progress is only paced here, the build itself runs in SwitchScenes: 0.3, 0.6 and 0.9 over
      // three calls, then the fourth queues the switch.
      load->progress = std::min(0.9f, load->progress + 0.3f);
      // Snaps a rounded sum just under 0.9, which would otherwise spend one more call.
      if (load->progress >= 0.9f - 1e-6f) load->progress = 0.9f;
      continue;
    }
    // While activation is withheld the load waits at 0.9. Once queued it goes to the back, so it
    // beats a LoadScene call made earlier in the frame.
    if (load->allowActivation) {
      bool queued = false;
      for (auto& p : pendingSwitches_)
        if (p.load == load) queued = true;
      if (!queued) pendingSwitches_.push_back({load->sceneName, load});
    }
  }
  std::erase_if(asyncLoads_, [](const std::shared_ptr<SceneLoad>& l) { return l->done; });
}

void SceneLoader::SwitchScenes() {
  if (pendingSwitches_.empty()) return;
  // The last request of the frame wins; earlier ones are reported as superseded.
  std::vector<PendingSwitch> switches;
  // Emptied before loading, so a switch requested while the new scene starts up waits for the next
  // call.
  switches.swap(pendingSwitches_);
  PendingSwitch last = switches.back();
  for (size_t i = 0; i + 1 < switches.size(); ++i)
    if (switches[i].load && switches[i].load != last.load) {
      switches[i].load->failed = true;
      switches[i].load->done = true;
      switches[i].load->error = "superseded by another scene load";
    }
  bool ok = LoadSceneNow(last.name);
  if (last.load) {
    // A failed load is done too, with its progress left where it was.
    last.load->done = true;
    last.load->failed = !ok;
    if (ok)
      last.load->progress = 1.0f;
    else
      last.load->error = lastLoadError_;
  }
  std::erase_if(asyncLoads_, [](const std::shared_ptr<SceneLoad>& l) { return l->done; });
}

}  // namespace outpost
