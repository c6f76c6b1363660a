/*
 * Puts a collider into the physics world when it is enabled and takes it out when it is disabled;
 * without a PhysicsSystem both do nothing.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace outpost {

void Collider::OnEnable() {
  if (PhysicsSystem* physics = GetEngine().Find<PhysicsSystem>())
    physics->Register(*this);
}

void Collider::OnDisable() {
  if (PhysicsSystem* physics = GetEngine().Find<PhysicsSystem>()) physics->Unregister(*this);
}

// Starts at its own object, so its own body wins over a parent's; a body that is not running is
// passed over.
Rigidbody* Collider::AttachedRigidbody() const {
  for (Entity* e = GetEntity(); e; e = e->Parent())
    if (Rigidbody* rb = e->GetComponent<Rigidbody>(); rb && rb->IsRunning()) return rb;
  return nullptr;
}

void Collider::Reflect(ClassBuilder<Collider>& c) {
  c.Field("isTrigger", &Collider::isTrigger);
  c.Field("center", &Collider::center);
}

}  // namespace outpost
