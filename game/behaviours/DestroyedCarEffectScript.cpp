/*
 * Enabling the object sets off one blast: it finds the colliders around the bomb and gives their
 * rigid bodies an impulse.
 */
#include "game/behaviours/DestroyedCarEffectScript.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace outpost {

void DestroyedCarEffectScript::OnEnable() {
  LogLine("Explode!");
  Entity* b = bomb.get();
  auto* physics = GetEngine().Find<PhysicsSystem>();
  if (!b || !physics) {
    // The object's path is part of the key, so each misconfigured object gets its own report.
    GetEngine().LogOnce("DestroyedCarEffectScript.bomb/" + GetEntity()->Path(),
                        "DestroyedCarEffectScript.bomb: " + GetEntity()->Path() +
                            " has no bomb (or there is no physics); nothing pushed");
    return;
  }
  const Vec3 at = b->Position();
  // The body is sought up the hierarchy, so a collider on a child part moves the whole body;
  // colliders without one are skipped.
  for (Collider* c : physics->OverlapSphere(at, radius))
    if (auto* body = c->GetComponentInParent<Rigidbody>())
      body->AddExplosionForce(power, at, radius, upForce, ForceMode::Impulse);
}

void DestroyedCarEffectScript::Reflect(ClassBuilder<DestroyedCarEffectScript>& c) {
  c.Field("bomb", &DestroyedCarEffectScript::bomb);
  c.Field("power", &DestroyedCarEffectScript::power);
  c.Field("radius", &DestroyedCarEffectScript::radius);
  c.Field("upForce", &DestroyedCarEffectScript::upForce);
}

}  // namespace outpost
