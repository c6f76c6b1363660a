#pragma once
// An engine module that takes part in the frame (physics, navigation, input, audio,
// animation, the window build's own). The engine calls each phase's systems in the order
// SystemOrder.h writes down, by the kind each system says it is.
#include <string>
#include <vector>

#include "platform/core/SystemOrder.h"

namespace outpost {

class Engine;
class Scene;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Which system this is, for the order of calls within a phase.
  virtual SystemId Id() const { return SystemId::Other; }
  virtual void BeginFrame(Engine&) {}           // before anything else: audio, input
  virtual void FixedStep(Engine&, float) {}     // after the components' physics step
  virtual void AfterUpdate(Engine&) {}          // after the frame updates and sequences
  virtual void UiPass(Engine&) {}               // after the late updates
  virtual void EndFrame(Engine&) {}             // after the store commit: the devices
  // A scene has been built but its objects are not active yet; errors refuse the load.
  virtual void SceneLoading(Engine&, Scene&, std::vector<std::string>& /*errors*/) {}
  virtual void SceneLoaded(Engine&, Scene&) {}   // its objects are active
  virtual void SceneUnloaded(Engine&, Scene&) {} // its objects are gone
};

}  // namespace outpost
