/*
 * Passes force, velocity and sleep calls on to the engine's PhysicsSystem, whose world knows this
 * body by the id of the collider in primary_. Enabling and disabling make the system refresh the
 * bodies of the whole entity. Each method looks the system up anew; when there is none, setters
 * and forces do nothing and readings come back as zero or false.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

namespace outpost {

void Rigidbody::OnEnable() {
  if (PhysicsSystem* physics = GetEngine().Find<PhysicsSystem>()) physics->RefreshBodies(*GetEntity());
}

void Rigidbody::OnDisable() {
  // Cleared even when no PhysicsSystem is found, and ahead of RefreshBodies, so the refresh never
  // meets the old collider on a disabled body.
  primary_ = nullptr;
  if (PhysicsSystem* physics = GetEngine().Find<PhysicsSystem>()) physics->RefreshBodies(*GetEntity());
}

// Without a collider the world calls receive a default ColliderId, so the callers of BodyId() make
// no check of their own.
ColliderId Rigidbody::BodyId() const { return primary_ ? primary_->Id() : ColliderId{}; }

void Rigidbody::SetKinematic(bool kinematic) {
  // ApplyBody is handed nothing but the body, so the new mode must be in the field first. Writing
  // isKinematic directly skips that call.
  isKinematic = kinematic;
  if (PhysicsSystem* physics = GetEngine().Find<PhysicsSystem>()) physics->ApplyBody(*this);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (PhysicsSystem* physics = GetEngine().Find<PhysicsSystem>()) physics->World().AddForce(BodyId(), force, mode);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  if (PhysicsSystem* physics = GetEngine().Find<PhysicsSystem>())
    physics->World().AddForceAtPosition(BodyId(), force, worldPoint, mode);
}

void Rigidbody::AddExplosionForce(float force, Vec3 center, float radius, float upwardsModifier, ForceMode mode) {
  if (PhysicsSystem* physics = GetEngine().Find<PhysicsSystem>())
    physics->World().AddExplosionForce(BodyId(), force, center, radius, upwardsModifier, mode);
}

Vec3 Rigidbody::Velocity() const {
  PhysicsSystem* physics = GetEngine().Find<PhysicsSystem>();
  // A zero vector can also mean that there is no physics system, not just a body at rest.
  return physics ? physics->World().LinearVelocity(BodyId()) : Vec3{};
}

void Rigidbody::SetVelocity(Vec3 velocity) {
  if (PhysicsSystem* physics = GetEngine().Find<PhysicsSystem>()) physics->World().SetLinearVelocity(BodyId(), velocity);
}

Vec3 Rigidbody::AngularVelocity() const {
  PhysicsSystem* physics = GetEngine().Find<PhysicsSystem>();
  return physics ? physics->World().AngularVelocity(BodyId()) : Vec3{};
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
  if (PhysicsSystem* physics = GetEngine().Find<PhysicsSystem>()) physics->World().SetAngularVelocity(BodyId(), velocity);
}

bool Rigidbody::IsSleeping() const {
  PhysicsSystem* physics = GetEngine().Find<PhysicsSystem>();
  return physics && physics->World().IsSleeping(BodyId());
}

void Rigidbody::WakeUp() {
  if (PhysicsSystem* physics = GetEngine().Find<PhysicsSystem>()) physics->World().WakeUp(BodyId());
}

void Rigidbody::Reflect(ClassBuilder<Rigidbody>& c) {
  c.Field("mass", &Rigidbody::mass);
  c.Field("drag", &Rigidbody::drag);
  c.Field("angularDrag", &Rigidbody::angularDrag);
  c.Field("useGravity", &Rigidbody::useGravity);
  c.Field("isKinematic", &Rigidbody::isKinematic);
  c.Op("SetKinematic", &Rigidbody::SetKinematic);
}

}  // namespace outpost
