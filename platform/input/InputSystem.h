#pragma once
// The input module: owns the Input service and applies what was fed at the start of each
// frame (before anything else runs).
#include "platform/core/EngineSystem.h"
#include "platform/input/Input.h"

namespace outpost {

class InputSystem : public EngineSystem {
 public:
  Input& Service() { return input_; }

  void BeginFrame(Engine& engine) override { input_.BeginFrame(engine); }
  void SceneUnloaded(Engine& engine, Scene& scene) override;

 private:
  Input input_;
};

// The input service of `engine` (InstallPlatformModules); a detached one, after a log line,
// when none is installed.
Input& GetInput(Engine& engine);

}  // namespace outpost
