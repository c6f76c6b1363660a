/*
 * Scales a hit by the zone's multiplier, hands it to the soldier's health component and keeps a
 * copy of the health that is left. The component is found through Health(), which caches it for
 * the other methods.
 */
#include "platform/ai/SoldierHitBox.h"

#include "platform/ai/SoldierHealth.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"

namespace outpost {

void SoldierHitBox::OnCreate() {
  if (!hitTag.empty()) GetEntity()->SetTag(hitTag);
  if (SoldierHealth* h = Health()) health = h->health;
}

// Again at start, for a hit box configured after it was added in code.
void SoldierHitBox::OnStart() { OnCreate(); }

void SoldierHitBox::OnUpdate() {
  if (SoldierHealth* h = Health()) health = h->health;
}

SoldierHealth* SoldierHitBox::Health() const {
  // An empty reference is looked up again on each call, so a box created before its health
  // component still finds it later.
  if (!looked_ || !health_) {
    looked_ = true;
    health_.Reset(GetComponentInParent<SoldierHealth>());
  }
  return health_.get();
}

void SoldierHitBox::Damage(float amount) { Damage(amount, nullptr); }

void SoldierHitBox::Damage(float amount, Entity* source) {
  SoldierHealth* h = Health();
  if (!h) {
    LogLine("SoldierHitBox: " + GetEntity()->Path() + " has no SoldierHealth above it; hit ignored");
    return;
  }
  // A multiplier of 2 turns 4 points of damage into 8.
  h->Damage(amount * multiplier, source);
  health = h->health;
}

void SoldierHitBox::Reflect(ClassBuilder<SoldierHitBox>& c) {
  c.Field("hitTag", &SoldierHitBox::hitTag);
  c.Field("multiplier", &SoldierHitBox::multiplier);
  c.Field("IDs", &SoldierHitBox::IDs);
  c.State("health", &SoldierHitBox::health);
  c.Op("Damage", static_cast<void (SoldierHitBox::*)(float)>(&SoldierHitBox::Damage));
}

}  // namespace outpost
