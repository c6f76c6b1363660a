/*
 * Advances the shared chain index when the player enters, then marks and destroys the waypoint.
 */
#include "game/objectives/TargetPassDetector.h"

#include "game/objectives/CampaignObjectives.h"
#include "game/objectives/NavigationManager.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace outpost {

// A waypoint is an object of its own, beside its chain's manager: it hides itself as well.
void TargetPassDetector::OnCreate() { HideOutsideCampaign(*this, "TargetPassDetector"); }

void TargetPassDetector::OnTriggerEnter(Collider& other) {
  // isNext stops a second player collider from advancing the chain twice before the object is
  // gone.
  if (isNext || !other.GetEntity() || !other.GetEntity()->CompareTag("Player")) return;
  NavigationManager* chain = NavigationManager::instance.Get(GetEngine());
  // isNext stays false here, so a later entry can still count.
  if (!chain) {
    GetEngine().LogOnce("TargetPassDetector.NavigationManager",
                        "TargetPassDetector: no live NavigationManager; " + GetEntity()->Path() + " is not passed");
    return;
  }
  if (chain->passTargerts >= static_cast<int>(chain->targets.size())) return;
  // With three targets, going from 2 to 3 ends the chain: CurrentTarget then gives nullptr.
  ++chain->passTargerts;
  isNext = true;
  GetEngine().Objects().Destroy(GetEntity());
}

void TargetPassDetector::Reflect(ClassBuilder<TargetPassDetector>& c) { c.State("isNext", &TargetPassDetector::isNext); }

}  // namespace outpost
