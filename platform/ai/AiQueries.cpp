/*
 * Answers the soldiers' questions about sight and ground and carries out their movement and
 * ragdoll changes. Sight goes from LineOfSight through Raycast to the physics system; movement
 * goes through AgentOf, which rejects an agent that cannot steer now. Absent modules give a usable
 * answer: no physics means nothing is hit, no navigation mesh means any point will do.
 */
#include "platform/ai/AiQueries.h"

#include "platform/core/Engine.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace outpost::ai {

bool IsUnder(const Entity* object, const Entity* root) { return root && object && object->IsSelfOrUnder(root); }

bool Raycast(Engine& engine, Vec3 origin, Vec3 direction, float maxDistance, const Entity* ignore, AiHit& hit) {
  const PhysicsSystem* physics = engine.Find<PhysicsSystem>();
  if (!physics) return false;
  QueryOptions options;
  options.ignore = ignore;
  RaycastHit h;
  // On a miss `hit` keeps its old contents, so read it only after true.
  if (!physics->Raycast(origin, direction, maxDistance, h, options)) return false;
  hit.object = h.entity;  // nullptr for level geometry
  hit.collider = h.collider;
  hit.point = h.point;
  hit.distance = h.distance;
  return true;
}

bool LineOfSight(Engine& engine, Vec3 from, Vec3 to, const Entity* viewer, const Entity* target) {
  Vec3 d = to - from;
  float len = Length(d);
  // Points closer than 0.1 mm count as visible, which also avoids dividing by a zero length below.
  if (len < 1e-4f) return true;
  AiHit hit;
  if (!Raycast(engine, from, d / len, len, viewer, hit)) return true;
  // On a 10 m ray, a first hit at 9.5 m on the target's own limb is a clear view; a wall at 4 m
  // has no object and blocks it.
  return hit.object && IsUnder(hit.object, target);
}

namespace {
NavMeshAgent* AgentOf(Entity& soldier) {
  auto* agent = soldier.GetComponent<NavMeshAgent>();
  return agent && agent->IsRunning() && agent->IsOnNavMesh() ? agent : nullptr;
}
}  // namespace

bool HasAgent(Entity& soldier) { return AgentOf(soldier) != nullptr; }

bool MoveTo(Entity& soldier, Vec3 destination, float speed) {
  NavMeshAgent* agent = AgentOf(soldier);
  if (!agent) return false;
  // The brain turns the soldier itself (it faces its enemy while it backs off).
  agent->updateRotation = false;
  agent->speed = speed;
  // Undoes the stop left by StopMoving, which would otherwise still hold the agent.
  agent->SetStopped(false);
  agent->SetDestination(destination);
  return true;
}

void StopMoving(Entity& soldier) {
  if (NavMeshAgent* agent = AgentOf(soldier)) {
    agent->SetStopped(true);
    agent->ResetPath();
  }
}

void DisableMovement(Entity& soldier) {
  // Skips AgentOf on purpose: an agent that is off the mesh must be switched off too.
  if (auto* agent = soldier.GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
}

bool NearestWalkable(Engine& engine, Vec3& point, float searchRadius) {
  const NavigationSystem* nav = engine.Find<NavigationSystem>();
  if (!nav || !nav->Mesh()) return true;
  Vec3 onMesh;
  if (!nav->NearestPoint(point, searchRadius, onMesh)) return false;
  point = onMesh;
  return true;
}
void SetPartPhysics(Entity& part, bool physicsDriven) {
  if (auto* body = part.GetComponent<Rigidbody>()) body->SetKinematic(!physicsDriven);
  // Switching back to kinematic leaves the colliders as they are.
  if (physicsDriven)
    for (auto& c : part.Components())
      if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->IsAlive()) collider->SetEnabled(true);
}

void FreezePart(Entity& part) {
  // Made kinematic first, so the limb cannot fall through the floor once its colliders are off.
  if (auto* body = part.GetComponent<Rigidbody>()) body->SetKinematic(true);
  for (auto& c : part.Components())
    if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->IsAlive()) collider->SetEnabled(false);
}

bool IsPartPhysicsDriven(const Entity& part) {
  const auto* body = part.GetComponent<Rigidbody>();
  return body && body->Enabled() && !body->isKinematic;
}

}  // namespace outpost::ai
