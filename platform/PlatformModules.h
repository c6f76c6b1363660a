#pragma once
// The engine modules that take part in the frame and the device services, provided on an
// engine as its services (engine.Get<T>(), platform/core/Services.h):
//
//   PhysicsSystem, NavigationSystem   the physics world and navigation (InstallPhysicsModules)
//   Analytics, LocalNotifications     device services
//   AudioSystem, AnimatorSystem, Input
//
// Whoever creates an Engine (the app, each test) calls InstallPlatformModules(engine) right
// after creating it, before loading a scene; calling it again on the same engine does
// nothing. The engine calls each module in the order platform/core/SystemOrder.h gives and
// destroys them with itself, newest first, after its Shutdown. Without an install every
// module's null stand-in answers (logged once), so calls stay safe but nothing advances.
namespace outpost {

class Engine;

void InstallPlatformModules(Engine& engine);

}  // namespace outpost
