/*
 * Start queues the zone's removal, and until then each trigger entry is traced from collider to
 * hit box to soldier health.
 */
#include "game/combat/BarrelDamage.h"

#include "platform/ai/SoldierHealth.h"
#include "platform/ai/SoldierHitBox.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace outpost {

namespace {
constexpr float kLifetime = 2;     // s of game time
constexpr float kZoneDamage = 20;  // damage units per hit zone entering
}  // namespace

void BarrelDamage::OnStart() { GetEngine().Objects().Destroy(GetEntity(), kLifetime); }

void BarrelDamage::OnTriggerEnter(Collider& other) {
  Entity* e = other.GetEntity();
  // Colliders without a hit box are ignored. Damage counts per zone, not per soldier: three zones
  // of one soldier entering cost 60.
  auto* box = e ? e->GetComponent<SoldierHitBox>() : nullptr;
  if (!box) return;
  if (SoldierHealth* health = box->Health()) health->Damage(kZoneDamage);
}

void BarrelDamage::Reflect(ClassBuilder<BarrelDamage>&) {}

}  // namespace outpost
