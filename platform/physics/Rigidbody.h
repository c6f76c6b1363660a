#pragma once
// A rigid body on its object: simulated (dynamic) or moved by its object (kinematic), and
// switchable between the two at run time (a gun let go falls; a ragdoll part goes limp). Its
// shape is the first enabled solid collider on the same object; without one it is not
// simulated. A dynamic body moves its object after every physics step; moving the object
// from code puts the body there.
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/physics/PhysicsWorld.h"

namespace outpost {

class Collider;
class PhysicsSystem;

class Rigidbody : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  float mass = 1.0f;            // kg
  float drag = 0.0f;            // fraction of the speed lost per second, 0..1
  float angularDrag = 0.05f;    // the same for spin
  bool useGravity = true;
  bool isKinematic = false;     // moved by its object, pushing dynamic bodies on its way

  // Switches at once between kinematic and dynamic; the body starts from where it is, at rest.
  void SetKinematic(bool kinematic);
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  // A push away from `center` with a linear fall-off to nothing at `radius` (metres); the
  // centre is taken `upwardsModifier` metres lower for the direction, which lifts the body.
  void AddExplosionForce(float force, Vec3 center, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);
  Vec3 Velocity() const;            // m/s
  void SetVelocity(Vec3 velocity);
  Vec3 AngularVelocity() const;     // rad/s
  void SetAngularVelocity(Vec3 velocity);
  bool IsSleeping() const;
  void WakeUp();
  // The collider that gives the body its shape, or nullptr.
  Collider* BodyCollider() const { return primary_; }

  static void Reflect(ClassBuilder<Rigidbody>& c);

 private:
  friend class PhysicsSystem;
  ColliderId BodyId() const;
  Collider* primary_ = nullptr;
};

}  // namespace outpost
