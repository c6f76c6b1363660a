#pragma once
// The physics the first-person framework asks for, in its own terms: hit scans, the
// crosshair's sphere cast, explosion overlaps and pushes, thrown bodies. The physics module
// does the work; these only translate between its colliders and scene objects.
#include <vector>

#include "platform/core/Math.h"

namespace outpost {

class Engine;
class Entity;
class Component;

struct FpsHit {
  Entity* object = nullptr;       // the object of the collider hit
  Component* collider = nullptr;  // the collider component hit
  Vec3 point{};
  Vec3 normal{};
  float distance = 0;             // metres from the origin
};

// Shots with no range limit reach this far, in metres.
constexpr float kShotUnlimited = 10000.0f;

namespace fps {

// The closest solid collider along the ray, skipping the colliders of `ignore` and its
// children (the shooter). Triggers are not hit.
bool Raycast(Engine& engine, Vec3 origin, Vec3 direction, float maxDistance, const Entity* ignore, FpsHit& hit);
bool SphereCast(Engine& engine, Vec3 origin, float radius, Vec3 direction, float maxDistance, const Entity* ignore,
                FpsHit& hit);
// Objects of the solid colliders overlapping the sphere, each once.
void OverlapSphere(Engine& engine, Vec3 center, float radius, std::vector<Entity*>& out);
// Pushes the dynamic rigid body of `object` (or of its parents) away from `center`.
void AddExplosionForce(Entity& object, float force, Vec3 center, float radius, float upwards);
// Sets the velocity of the dynamic rigid body of `object`; false when it has none.
bool Launch(Entity& object, Vec3 velocity);

// Moves the player by `motion` (metres, horizontal) through its character mover, with
// gravity and an optional jump (m/s up). Without a mover the object is moved straight.
// Returns whether the player stands on the ground afterwards.
bool MoveCharacter(Entity& player, Vec3 motion, float jumpSpeed, float dt);
// Standing or crouching height of the mover's capsule, metres.
void SetCharacterHeight(Entity& player, float height);
// Places the player at once (no sweep), clearing its fall.
void TeleportCharacter(Entity& player, Vec3 position);

// Corners of a walkable path from `from` to `to` on the navigation mesh, `to` last. False
// when there is no navigation mesh or no path; then walk straight.
bool FindPath(Engine& engine, Vec3 from, Vec3 to, std::vector<Vec3>& corners);

}  // namespace fps
}  // namespace outpost
