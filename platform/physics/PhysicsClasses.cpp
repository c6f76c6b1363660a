/*
 * Adds the collider classes, the rigid body and the navigation agent to the class registry.
 */
#include "platform/physics/PhysicsClasses.h"

#include "platform/core/Registry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace outpost {

void RegisterPhysicsClasses() {
  auto& r = Registry::Get();
  // Collider goes in ahead of the five classes that name it as their base in the second template
  // argument.
  r.Add<Collider>("Collider");
  r.Add<BoxCollider, Collider>("BoxCollider");
  r.Add<SphereCollider, Collider>("SphereCollider");
  r.Add<CapsuleCollider, Collider>("CapsuleCollider");
  r.Add<MeshCollider, Collider>("MeshCollider");
  r.Add<CharacterMover, Collider>("CharacterMover");
  // These two are added without a base class argument, as they are not colliders.
  r.Add<Rigidbody>("Rigidbody");
  r.Add<NavMeshAgent>("NavMeshAgent");
}

}  // namespace outpost
