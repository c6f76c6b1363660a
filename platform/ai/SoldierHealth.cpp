#include "platform/ai/SoldierHealth.h"

#include <cmath>
#include <string>

#include "platform/ai/TeamMember.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"

namespace outpost {

void SoldierHealth::OnCreate() { maxHealth_ = health > 0 ? health : 1.0f; }

void SoldierHealth::Damage(float amount) { Damage(amount, nullptr); }

void SoldierHealth::Damage(float amount, Entity* /*source*/) {
  if (!std::isfinite(amount) || amount < 0) {
    LogLine("SoldierHealth: " + GetEntity()->Path() + " ignored damage " + std::to_string(amount));
    return;
  }
  health -= amount;
  if (health > maxHealth_) maxHealth_ = health;
  if (health > 0) return;
  if (onDeath) {
    onDeath(*this);
    return;
  }
  DefaultDeath();
}

TeamMember* SoldierHealth::Team() const {
  if (auto* t = GetComponentInParent<TeamMember>()) return t;
  return GetComponentInChildren<TeamMember>(true);
}

int SoldierHealth::TeamNumber() const {
  const TeamMember* t = Team();
  return t ? t->team : 1;
}

void SoldierHealth::MakeRagdoll() {
  if (auto* t = Team()) t->SetDown(true);
  SetEnabled(false);
}

void SoldierHealth::StopBrain() {}

void SoldierHealth::DefaultDeath() {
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
