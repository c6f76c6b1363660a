#pragma once
// A soldier's hit points. Every hit on a soldier ends in Damage(): from its hit boxes (the
// player's bullets, other soldiers' guns) and from explosions. The brain notices each hit.
//
// Death: whenever Damage() leaves health at 0 or below, `onDeath` runs if the game has set
// it (also for a soldier that is hit again after death: the hook decides with Enabled()
// whether this is the first death). Without a hook the default death runs once:
// MakeRagdoll() then StopBrain().
#include <functional>

#include "platform/core/Registry.h"

namespace outpost {

class TeamMember;

class SoldierHealth : public Component {
 public:
  void OnCreate() override;

  float health = 100;  // hit points; 0 or below is dead

  // The game's death step; empty = the default death.
  std::function<void(SoldierHealth&)> onDeath;

  // Takes `amount` hit points (negative or non-finite amounts are ignored and logged).
  // `source`, when known, is the object that caused the hit; the brain turns to it.
  void Damage(float amount);
  void Damage(float amount, Entity* source);

  bool IsDead() const { return health <= 0; }
  float MaxHealth() const { return maxHealth_; }
  // The soldier's team number (its TeamMember on this object, a parent or a child); 1 when
  // it has none.
  int TeamNumber() const;
  TeamMember* Team() const;

  // The ragdoll step: the listed ragdoll parts become physics-driven, the gun, the brain's
  // aiming and the animation are switched off, the team member is marked down, and this
  // component disables itself.
  void MakeRagdoll();
  // Stops the soldier's brain and its navigation (the soldier stands still for good).
  void StopBrain();
  // MakeRagdoll() then StopBrain(), once.
  void DefaultDeath();

  static void Reflect(ClassBuilder<SoldierHealth>& c);

 private:
  float maxHealth_ = 100;  // health when the soldier was created
  bool defaultDeathDone_ = false;
};

}  // namespace outpost
