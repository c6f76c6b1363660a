#pragma once
// An engine module that takes part in the frame (physics, navigation, input, audio, UI,
// drawing). Systems are called in the order they were added.
#include <string>
#include <vector>

namespace outpost {

class Engine;
class Scene;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame(Engine&) {}           // before anything else: input
  virtual void FixedStep(Engine&, float) {}     // after the components' physics step
  virtual void AfterUpdate(Engine&) {}          // after the frame updates and sequences
  virtual void UiPass(Engine&) {}               // after the late updates
  virtual void EndFrame(Engine&) {}             // after the store commit: drawing
  // A scene has been built but its objects are not active yet; errors refuse the load.
  virtual void SceneLoading(Engine&, Scene&, std::vector<std::string>& /*errors*/) {}
  virtual void SceneLoaded(Engine&, Scene&) {}   // its objects are active
  virtual void SceneUnloaded(Engine&, Scene&) {} // its objects are gone
};

}  // namespace outpost
