/*
 * Chooses a state in each late update from the brain's speed and the gun's last shot, and hands it
 * to the Animator through Enter, which acts only on a change. PlayDeath ends this for good by
 * setting dead_.
 */
#include "platform/ai/SoldierAnimation.h"

#include "platform/ai/SoldierBrain.h"
#include "platform/ai/SoldierGun.h"
#include "platform/anim/Animator.h"
#include "platform/core/Entity.h"

namespace outpost {

void SoldierAnimation::OnCreate() {
  // An Animator assigned beforehand is kept.
  if (!animator) animator.Reset(GetComponentInChildren<Animator>(true));
}

Animator* SoldierAnimation::Target() { return animator.get(); }

void SoldierAnimation::OnEnable() {
  if (Animator* a = Target(); a && !dead_) a->SetEnabled(true);
}

void SoldierAnimation::OnDisable() {
  // Paused soldiers hold their pose; a dead one keeps playing its death.
  if (Animator* a = Target(); a && !dead_) a->SetEnabled(false);
}

void SoldierAnimation::Enter(const std::string& state) {
  if (state == playing_ || state.empty()) return;
  Animator* a = Target();
  if (!a) return;
  // Remembered even if the Animator lacks the state, so HasState is asked once per change, not
  // every frame.
  playing_ = state;
  if (a->HasState(state)) a->Play(state);
}

void SoldierAnimation::OnLateUpdate() {
  if (dead_) return;
  Entity& self = *GetEntity();
  SoldierBrain* brain = brain_.get();
  // The brain must be on this object or above it; after a move in the hierarchy it is looked up
  // again.
  if (!brain || !self.IsSelfOrUnder(brain->GetEntity())) {
    brain = GetComponentInParent<SoldierBrain>();
    brain_.Reset(brain);
  }
  SoldierGun* gun = gun_.get();
  // The gun is checked the other way round: on this object or under it.
  if (!gun || !gun->GetEntity()->IsSelfOrUnder(&self)) {
    gun = GetComponentInChildren<SoldierGun>(true);
    gun_.Reset(gun);
  }
  // The legs win: a soldier firing on the move walks or runs, one standing shoots.
  float speed = brain ? brain->Speed() : 0;
  // With the defaults, 0.2 m/s still counts as standing, 1.5 walks and 3.5 runs.
  if (speed > walkThreshold)
    Enter(speed > runThreshold ? runState : walkState);
  else
    Enter(gun && gun->Enabled() && gun->FiredWithin(shootHold) ? shootState : idleState);
}

void SoldierAnimation::PlayDeath() {
  if (dead_) return;
  Animator* a = Target();
  // A paused soldier's Animator is off and would not show the death.
  if (a) a->SetEnabled(true);
  Enter(dieState);
  // From here on OnDisable leaves the Animator running and OnLateUpdate cannot replace the death
  // state.
  dead_ = true;
}

void SoldierAnimation::Reflect(ClassBuilder<SoldierAnimation>& c) {
  c.Field("animator", &SoldierAnimation::animator);
  c.Field("walkThreshold", &SoldierAnimation::walkThreshold);
  c.Field("runThreshold", &SoldierAnimation::runThreshold);
  c.Field("shootHold", &SoldierAnimation::shootHold);
  c.Field("idleState", &SoldierAnimation::idleState);
  c.Field("walkState", &SoldierAnimation::walkState);
  c.Field("runState", &SoldierAnimation::runState);
  c.Field("shootState", &SoldierAnimation::shootState);
  c.Field("dieState", &SoldierAnimation::dieState);
  c.Op("PlayDeath", &SoldierAnimation::PlayDeath);
}

}  // namespace outpost
