#pragma once
// The physics and navigation systems of an engine.
//
// Whoever creates an Engine (the app, each test) calls InstallPhysicsModules(engine) right
// after creating it, before loading a scene: scenes with a "geometry" section load only then.
// It provides both as the engine's services (engine.Find<PhysicsSystem>(),
// engine.Find<NavigationSystem>()); the frame calls them in the order
// platform/core/SystemOrder.h gives (navigation moves its agents, then physics steps).
// Calling it again on the same engine does nothing; the engine destroys them with itself.
namespace outpost {

class Engine;

void InstallPhysicsModules(Engine& engine);

}  // namespace outpost
