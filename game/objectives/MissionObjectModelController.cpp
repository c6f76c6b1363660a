/*
 * Picks one of three animator triggers at random when an animation event calls the registered
 * operation by name.
 */
#include "game/objectives/MissionObjectModelController.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace outpost {

void MissionObjectModelController::TauntTriiger() {
  const char* const kTaunts[] = {"T4", "T2", "T3"};  // by draw
  // The upper bound is exclusive, so r is 0, 1 or 2. Change it together with the length of
  // kTaunts, which r indexes.
  const int r = GetEngine().GetRandom().Range(0, 3);
  if (auto* animator = GetComponent<Animator>())
    animator->SetTrigger(kTaunts[r]);
  else
    GetEngine().LogOnce("MissionObjectModelController.Animator/" + GetEntity()->Path(),
                        "MissionObjectModelController: " + GetEntity()->Path() + " has no Animator; no taunt");
}

void MissionObjectModelController::Reflect(ClassBuilder<MissionObjectModelController>& c) {
  c.Op("TauntTriiger", &MissionObjectModelController::TauntTriiger);
}

}  // namespace outpost
