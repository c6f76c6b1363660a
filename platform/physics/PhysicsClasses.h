#pragma once
namespace outpost {
// Registers the physics and navigation component classes (colliders, rigid body, character
// mover, navigation agent). Called from RegisterPlatformClasses.
void RegisterPhysicsClasses();
}  // namespace outpost
