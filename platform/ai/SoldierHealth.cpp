/*
 * Takes damage off a soldier and runs its death. The other parts of the soldier are looked up
 * through OnSoldier() at the moment of use, so a missing one does not stop the remaining steps.
 * Damage() ends either in the onDeath hook or in DefaultDeath(), whose two steps also work when
 * called separately.
 */
#include "platform/ai/SoldierHealth.h"

#include <cmath>
#include <string>

#include "platform/ai/AiQueries.h"
#include "platform/ai/SoldierAnimation.h"
#include "platform/ai/SoldierBrain.h"
#include "platform/ai/SoldierGun.h"
#include "platform/ai/SoldierRagdoll.h"
#include "platform/ai/TeamMember.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"

namespace outpost {

namespace {
// The soldier's parts sit on its root object or under it.
template <class T>
T* OnSoldier(const Component& c) {
  if (T* t = c.GetComponentInChildren<T>(true)) return t;
  return c.GetComponentInParent<T>();
}
}  // namespace

void SoldierHealth::OnCreate() { maxHealth_ = health > 0 ? health : 1.0f; }

void SoldierHealth::Damage(float amount) { Damage(amount, nullptr); }

void SoldierHealth::Damage(float amount, Entity* source) {
  if (!std::isfinite(amount) || amount < 0) {
    LogLine("SoldierHealth: " + GetEntity()->Path() + " ignored damage " + std::to_string(amount));
    return;
  }
  // A spawner may set the health after creation: the first hit takes the full value.
  if (health > maxHealth_) maxHealth_ = health;
  // MakeRagdoll() disables this component, so later hits still lower the health but no longer
  // reach the brain.
  if (Enabled())
    if (auto* brain = OnSoldier<SoldierBrain>(*this)) brain->OnHit(source);
  health -= amount;
  if (health > 0) return;
  if (onDeath) {
    onDeath(*this);
    return;
  }
  DefaultDeath();
}

TeamMember* SoldierHealth::Team() const { return OnSoldier<TeamMember>(*this); }

int SoldierHealth::TeamNumber() const {
  const TeamMember* t = Team();
  return t ? t->team : 1;
}

void SoldierHealth::MakeRagdoll() {
  if (auto* ragdoll = OnSoldier<SoldierRagdoll>(*this)) ragdoll->Activate();
  // The trigger is released before the gun is disabled, because the held state would otherwise
  // survive and fire again if the gun were enabled.
  if (auto* gun = OnSoldier<SoldierGun>(*this)) {
    gun->HoldTrigger(false, false);
    gun->SetEnabled(false);
  }
  if (auto* anim = OnSoldier<SoldierAnimation>(*this)) {
    anim->PlayDeath();
    anim->SetEnabled(false);
  }
  if (auto* t = Team()) t->SetDown(true);
  SetEnabled(false);
}

void SoldierHealth::StopBrain() {
  // A soldier without a brain has its movement switched off directly.
  if (auto* brain = OnSoldier<SoldierBrain>(*this))
    brain->StopBrain();
  else
    ai::DisableMovement(*GetEntity());
  if (auto* t = Team()) t->SetDown(true);
}

void SoldierHealth::DefaultDeath() {
  // Damage() comes here on every hit that leaves health at 0 or below; the flag keeps hits on a
  // body from repeating the death.
  if (defaultDeathDone_) return;
  defaultDeathDone_ = true;
  MakeRagdoll();
  StopBrain();
}

void SoldierHealth::Reflect(ClassBuilder<SoldierHealth>& c) {
  c.Field("health", &SoldierHealth::health);
  c.Op("Damage", static_cast<void (SoldierHealth::*)(float)>(&SoldierHealth::Damage));
  c.Op("StopBrain", &SoldierHealth::StopBrain);
  c.Op("MakeRagdoll", &SoldierHealth::MakeRagdoll);
}

}  // namespace outpost
