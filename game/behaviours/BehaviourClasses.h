#pragma once
namespace outpost {

// Registers the small scene behaviours (timers that hide or remove, turners, labels facing
// the camera, slow motion).
void RegisterBehaviourClasses();

}  // namespace outpost
