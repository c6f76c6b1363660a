#include "platform/input/InputSystem.h"

#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace outpost {

// Presses on widgets of an unloaded scene end there; fingers stay down.
void InputSystem::SceneUnloaded(Engine&, Scene&) { input_.Router().CancelAll(); }

Input& GetInput(Engine& engine) {
  if (const PlatformModules* m = FindPlatformModules(engine)) return m->input->Service();
  static const Engine* warned = nullptr;
  if (warned != &engine) {
    warned = &engine;
    LogLine("Input: no input module on this engine (InstallPlatformModules was not called); input is not applied");
  }
  static Input detached;
  return detached;
}

}  // namespace outpost
