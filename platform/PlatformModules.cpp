#include "platform/PlatformModules.h"

#include "platform/anim/AnimatorSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsModules.h"
#include "platform/services/Analytics.h"
#include "platform/services/LocalNotifications.h"

namespace outpost {

void InstallPlatformModules(Engine& engine) {
  if (engine.Find<Input>()) return;
  // Physics steps and navigation, and the device services, come with the rest: one call sets
  // up everything of the engine a scene may need.
  InstallPhysicsModules(engine);
  engine.Provide<Analytics>();
  engine.Provide<LocalNotifications>(engine);
  engine.Provide<AudioSystem>(engine.Config().contentDir);
  engine.Provide<AnimatorSystem>(engine.Config().contentDir);
  engine.Provide<Input>();
  engine.Scenes().AllowSection("audioClips");
  engine.Scenes().AllowSection("animatorControllers");
}

}  // namespace outpost
