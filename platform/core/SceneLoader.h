#pragma once
// The engine's scene loader: the build list, the active scene and the persistent one, loads
// at once or at the end of a frame, asynchronous loads with progress. Reached as
// `engine.Scenes()`.
//
// Loading at once replaces the current scene; LoadScene and LoadSceneAsync switch at the end
// of a frame (after its destruction sweep). When several switches are asked for in one frame
// the last request wins; the others are reported superseded. A scene with any error, or one
// that a check added with AddCheck refuses, is refused whole and the current scene stays.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/Event.h"

namespace outpost {

class Component;
class Engine;
class Scene;
struct SceneFileCache;
struct StringHash;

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

class SceneLoader {
 public:
  SceneLoader(Engine& engine, const std::string& contentDir);
  ~SceneLoader();
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  // The build list (content/scenes/build.json) gives each scene its index.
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
  // The active scene (if any), then the persistent one.
  std::vector<Scene*> LoadedScenes() const;
  // The last load error (file, object path, field and what is wrong), empty after a good load.
  const std::string& LastLoadError() const { return lastLoadError_; }

  // A rule a built scene must meet before it may replace the current one, from whoever knows
  // what a scene must hold (the engine knows no game). The check answers why the scene cannot
  // be used, or nothing; the first answer refuses the scene as a load error does: it becomes
  // the load's error and LastLoadError, and the current scene stays. It runs on the scene's
  // objects as the file built them, before any of them is created and before the engine's
  // systems read the scene. The check ends with its owner.
  using SceneCheck = std::function<std::string(const Scene&)>;
  void AddCheck(Component& owner, SceneCheck check);

  // Raised when a built scene is about to replace the current one: the old scene is gone and
  // its writes are saved, the new scene's objects are not created yet. Whoever must set the
  // stage for a scene's creation steps (a replay restores the moment its level began) listens.
  Event<Scene&>& Activating() { return activating_; }

  // Top-level keys of a scene file that one of this engine's systems reads ("geometry", ...);
  // any other key refuses the scene.
  void AllowSection(const std::string& key) { sections_.insert(key); }
  bool SectionAllowed(const std::string& key) const { return sections_.count(key) != 0; }

  // Hands over the parsed scene and prefab files (a level is ~1.4 MB of JSON, some 100 000
  // values) and starts an empty cache: later loads parse their files afresh. A process about
  // to end keeps them to its exit instead of freeing them one value at a time at shutdown,
  // which took ~20 ms of a 0.3 s autoplayed level.
  std::unique_ptr<SceneFileCache> TakeParsedFiles();
  // Whether parsed files stay after the scene they built (the default: a level played again
  // is not parsed again). Off, each build still parses a prefab placed 40 times once, and lets
  // the parse go when the scene is built: the window build on a phone keeps ~6 MB less for a
  // level and parses it afresh (~30 ms) when it is played again.
  void KeepParsedFiles(bool keep) { keepParsedFiles_ = keep; }

 private:
  friend class Engine;
  struct PendingSwitch {
    std::string name;
    std::shared_ptr<SceneLoad> load;
  };

  // Frame phase 12: asynchronous loads advance, then the last requested switch happens.
  void AdvanceAsyncLoads();
  void SwitchScenes();
  // Unloads every scene, the persistent one last (the engine's shutdown).
  void UnloadAll();
  std::unique_ptr<Scene> BuildScene(const std::string& name, std::string& error);
  void Activate(std::unique_ptr<Scene> scene);
  void UnloadActive();

  Engine& engine_;
  std::vector<std::string> buildList_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<PendingSwitch> pendingSwitches_;
  std::vector<std::shared_ptr<SceneLoad>> asyncLoads_;
  std::string lastLoadError_;
  std::unordered_set<std::string> sections_;
  std::unique_ptr<SceneFileCache> fileCache_;  // scene and prefab files as parsed
  bool keepParsedFiles_ = true;
  Event<const Scene&, std::string&> checks_;  // each fills the reason while it is empty
  Event<Scene&> activating_;
};

}  // namespace outpost
