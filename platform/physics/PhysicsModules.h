#pragma once
// The physics and navigation systems of an engine.
//
// Whoever creates an Engine (the app, each test) calls InstallPhysicsModules(engine) right
// after creating it, before loading a scene: scenes with a "geometry" section load only then.
// It creates fresh systems for that engine and adds them to its frame (navigation moves its
// agents, then physics steps); calling it again on the same engine does nothing. The engine
// owns them (Engine::Own) and destroys them with itself, after its Shutdown.
namespace outpost {

class Engine;
class NavigationSystem;
class PhysicsSystem;

void InstallPhysicsModules(Engine& engine);

struct PhysicsModules {
  PhysicsSystem* physics = nullptr;
  NavigationSystem* navigation = nullptr;
};
// The systems installed on `engine`, or nullptr.
const PhysicsModules* FindPhysicsModules(const Engine& engine);

}  // namespace outpost
