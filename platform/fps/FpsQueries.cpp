/*
 * Passes the framework's queries and movement to the physics and navigation systems and translates
 * the results into scene objects. A missing system or component is an ordinary case: queries
 * report no hit or no path, pushes do nothing, and moves fall back to setting the position
 * directly.
 */
#include "platform/fps/FpsQueries.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace outpost::fps {

namespace {

void Fill(const RaycastHit& in, FpsHit& out) {
  out.object = in.entity;  // nullptr for level geometry: it blocks, but is nobody
  out.collider = in.collider;
  out.point = in.point;
  out.normal = in.normal;
  out.distance = in.distance;
}

// Casts get a unit direction so that maxDistance and the hit distance are in metres. A direction
// that normalises to zero becomes forward instead of reaching the physics as a null vector.
Vec3 Unit(Vec3 v) {
  Vec3 n = Normalized(v);
  return n == Vec3{} ? Vec3::Forward() : n;
}

}  // namespace

// `hit` is written only on success; after false it still holds whatever the caller had in it.
bool Raycast(Engine& engine, Vec3 origin, Vec3 direction, float maxDistance, const Entity* ignore, FpsHit& hit) {
  PhysicsSystem* physics = engine.Find<PhysicsSystem>();
  if (!physics) return false;
  QueryOptions options;
  options.ignore = ignore;
  RaycastHit h;
  if (!physics->Raycast(origin, Unit(direction), maxDistance, h, options)) return false;
  Fill(h, hit);
  return true;
}

bool SphereCast(Engine& engine, Vec3 origin, float radius, Vec3 direction, float maxDistance, const Entity* ignore,
                FpsHit& hit) {
  PhysicsSystem* physics = engine.Find<PhysicsSystem>();
  if (!physics) return false;
  QueryOptions options;
  options.ignore = ignore;
  RaycastHit h;
  if (!physics->SphereCast(origin, radius, Unit(direction), maxDistance, h, options)) return false;
  Fill(h, hit);
  return true;
}

// Clears `out` first, so results never mix with an earlier query and the list is empty when there
// is no physics.
void OverlapSphere(Engine& engine, Vec3 center, float radius, std::vector<Entity*>& out) {
  out.clear();
  PhysicsSystem* physics = engine.Find<PhysicsSystem>();
  if (!physics) return;
  for (Collider* c : physics->OverlapSphere(center, radius)) {
    Entity* e = c ? c->GetEntity() : nullptr;
    // An object with several colliders is reported once for each by the physics; without this
    // check a blast could hurt it more than once. The linear search suits short lists.
    if (e && std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
  }
}

void AddExplosionForce(Entity& object, float force, Vec3 center, float radius, float upwards) {
  // The parents are searched too, so a collider on a child part pushes the body that carries it.
  // Launch below looks only at the object itself.
  auto* body = object.GetComponentInParent<Rigidbody>();
  if (!body || !body->IsRunning() || body->isKinematic) return;
  body->AddExplosionForce(force, center, radius, upwards, ForceMode::Impulse);
}

bool Launch(Entity& object, Vec3 velocity) {
  auto* body = object.GetComponent<Rigidbody>();
  if (!body) return false;
  body->SetVelocity(velocity);
  return true;
}

bool MoveCharacter(Entity& player, Vec3 motion, float jumpSpeed, float dt) {
  auto* mover = player.GetComponent<CharacterMover>();
  // Without a running mover there is no ground test or collision, so the move is made outright and
  // the player counts as grounded. A jump is ignored on this path.
  if (!mover || !mover->IsRunning()) {
    player.SetPosition(player.Position() + motion);
    return true;
  }
  // The mover wants a velocity, so the frame's displacement is divided back: 0.1 m in 0.02 s is 5
  // m/s. A dt of 0 means standing still and avoids dividing by zero.
  mover->SetWalkVelocity(dt > 0 ? motion / dt : Vec3{});
  if (jumpSpeed > 0) mover->Jump(jumpSpeed);
  return mover->isGrounded;
}

void SetCharacterHeight(Entity& player, float height) {
  if (auto* mover = player.GetComponent<CharacterMover>()) mover->SetHeight(height);
}

void TeleportCharacter(Entity& player, Vec3 position) {
  // A running mover has to do the placing itself, since it carries motion state of its own. Only
  // without one is the transform set here and marked as teleported.
  if (auto* mover = player.GetComponent<CharacterMover>(); mover && mover->IsRunning()) {
    mover->Teleport(position);
    return;
  }
  player.SetPosition(position);
  player.MarkTeleported();
}

bool FindPath(Engine& engine, Vec3 from, Vec3 to, std::vector<Vec3>& corners) {
  const NavigationSystem* nav = engine.Find<NavigationSystem>();
  // Without a mesh `corners` is left untouched; past this point it has been cleared, even if no
  // path is found.
  if (!nav || !nav->Mesh()) return false;
  corners.clear();
  // A search that succeeds with no corners counts as failure, so after true the caller may read
  // the last corner.
  return nav->FindPath(from, to, corners) && !corners.empty();
}

}  // namespace outpost::fps
