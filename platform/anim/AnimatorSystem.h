#pragma once
// The animation module: the controller library and the per-frame step. After the frame
// updates (before the late updates) it advances every running Animator and ClipPlayer.
#include <string>
#include <vector>

#include "platform/anim/AnimatorControllers.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

namespace outpost {

class Animator;
class ClipPlayer;
class Engine;

class AnimatorSystem : public EngineSystem {
 public:
  static constexpr const char* kServiceName = "animation module";
  SystemId Id() const override { return SystemId::Animation; }
  explicit AnimatorSystem(std::string contentDir = {}) : controllers_(std::move(contentDir)) {}

  AnimatorControllers& Controllers() { return controllers_; }

  void AfterUpdate(Engine& engine) override;
  void SceneLoading(Engine& engine, Scene& scene, std::vector<std::string>& errors) override;

  // Used by the components: listed once enabled, advanced while running.
  void Track(Animator* animator);
  void Track(ClipPlayer* player);

 private:
  AnimatorControllers controllers_;
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<ClipPlayer>> players_;
};


}  // namespace outpost
