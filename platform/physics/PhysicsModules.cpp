/*
 * Allows the "geometry" section in scene files and gives the engine its physics system, then its
 * navigation system.
 */
#include "platform/physics/PhysicsModules.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"

namespace outpost {

void InstallPhysicsModules(Engine& engine) {
  engine.Scenes().AllowSection("geometry");
  engine.Provide<PhysicsSystem>(engine);
  engine.Provide<NavigationSystem>(engine);
}

}  // namespace outpost
