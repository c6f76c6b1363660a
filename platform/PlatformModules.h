#pragma once
// The engine modules that take part in the frame: input, audio, animation, and with them
// physics and navigation (InstallPhysicsModules) and the device services (analytics, local
// notifications).
//
// Whoever creates an Engine (the app, each test) calls InstallPlatformModules(engine) right
// after creating it, before loading a scene. It creates fresh systems for that engine and
// adds them in frame order (input, audio, animation); calling it again on the same engine does
// nothing. The systems live until the engine shuts down (Engine::Shutdown, also run by its
// destructor); a later engine, even one at the same address, gets fresh ones.
namespace outpost {

class Engine;
class AudioSystem;
class AnimatorSystem;
class InputSystem;

void InstallPlatformModules(Engine& engine);

// The modules installed on `engine`, or nullptr.
struct PlatformModules {
  AudioSystem* audio = nullptr;
  AnimatorSystem* anim = nullptr;
  InputSystem* input = nullptr;
};
const PlatformModules* FindPlatformModules(const Engine& engine);

}  // namespace outpost
