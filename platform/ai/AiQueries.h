#pragma once
// The physics and navigation the soldier framework asks for, in its own terms: rays for
// sight and shots, movement through a navigation agent, and the ragdoll switch. The physics
// and navigation modules do the work; these only translate.
#include "platform/core/Math.h"

namespace outpost {

class Engine;
class Entity;
class Component;

struct AiHit {
  Entity* object = nullptr;       // the object of the collider hit
  Component* collider = nullptr;  // the collider component hit
  Vec3 point{};
  float distance = 0;             // metres from the origin
};

namespace ai {

// The closest solid collider along the ray, skipping the colliders of `ignore` and the
// objects under it (the shooter). Triggers are not hit.
bool Raycast(Engine& engine, Vec3 origin, Vec3 direction, float maxDistance, const Entity* ignore, AiHit& hit);
// Nothing solid between `from` and `to` but the colliders of `viewer` and `target` (and the
// objects under them).
bool LineOfSight(Engine& engine, Vec3 from, Vec3 to, const Entity* viewer, const Entity* target);
// `object` is `root` or lies under it.
bool IsUnder(const Entity* object, const Entity* root);

// Movement of a soldier object through its navigation agent. They return false when the
// object has no running agent on a navigation mesh; the brain then walks it straight (a flat
// floor without a navigation mesh).
bool HasAgent(Entity& soldier);
bool MoveTo(Entity& soldier, Vec3 destination, float speed);
void StopMoving(Entity& soldier);
// Switches the agent off for good (a dead soldier).
void DisableMovement(Entity& soldier);
// The nearest point on the navigation mesh within `searchRadius` of `point`; false (and
// `point` unchanged) when none. Without a navigation mesh every point is accepted.
bool NearestWalkable(Engine& engine, Vec3& point, float searchRadius);

// Ragdoll switch of one part: its rigid body kinematic (animated) or physics-driven, and
// its colliders on or off.
void SetPartPhysics(Entity& part, bool physicsDriven);
bool IsPartPhysicsDriven(const Entity& part);
// A limb at rest for good: its rigid body no longer simulated (it stays where it lies) and its
// colliders off.
void FreezePart(Entity& part);

}  // namespace ai
}  // namespace outpost
