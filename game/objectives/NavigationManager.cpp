/*
 * Turns the arrow and rewrites the label on each update from two separate indexes: passTargerts
 * picks the waypoint pointed at, distPoint the place measured to. Neither is changed here;
 * TargetPassDetector raises passTargerts through the instance published in OnStart.
 */
#include "game/objectives/NavigationManager.h"

#include <cmath>

#include "game/objectives/CampaignObjectives.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace outpost {

void NavigationManager::OnCreate() {
  // The arrow (and its distance label) sits on the layout's HUD, apart from the chain: it goes too.
  if (HideOutsideCampaign(*this, "NavigationManager")) ShowObject(arrow, false);
}

void NavigationManager::OnStart() { instance.Set(this); }

// An empty reference inside the list also gives nullptr, so the index, not this result, tells
// whether the chain has ended.
Entity* NavigationManager::CurrentTarget() const {
  if (passTargerts < 0 || passTargerts >= static_cast<int>(targets.size())) return nullptr;
  return targets[static_cast<size_t>(passTargerts)].get();
}

void NavigationManager::OnUpdate() {
  Engine& engine = GetEngine();
  // Once: a line every frame of a level would bury the log.
  engine.LogOnce("NavigationManager.Working/" + GetEntity()->Path(), "Working");
  // Tested before the null check below, so that a finished chain is not logged as a missing
  // waypoint.
  if (passTargerts >= static_cast<int>(targets.size())) return;  // past the last waypoint
  Entity* player = playerTransform.get();
  Entity* target = CurrentTarget();
  if (!player || !target) {
    engine.LogOnce("NavigationManager.targets#" + std::to_string(passTargerts),
                   "NavigationManager: " + GetEntity()->Path() + " has no " +
                       (player ? "waypoint at targets[" + std::to_string(passTargerts) + "]" : std::string("player")) +
                       "; the arrow holds still");
    return;
  }
  // The waypoint in the player's own axes: x to the side, z ahead. Height (y) is left out of the
  // angle.
  const Vec3 local = player->InverseTransformPoint(target->Position());
  // Radians to degrees: local (3, 0, 3) gives 45, and the arrow is rolled to 225.
  const float a = std::atan2(local.x, local.z) * 57.29578f;
  if (arrow) arrow->SetLocalRotation(Quat::Euler(0, 180, a + 180));
  if (!disText) return;
  // The arrow has been turned by now, so a bad index or empty entry costs the label alone.
  if (distPoint < 0 || distPoint >= static_cast<int>(destinationPoint.size()) ||
      !destinationPoint[static_cast<size_t>(distPoint)]) {
    engine.LogOnce("NavigationManager.destinationPoint#" + std::to_string(distPoint),
                   "NavigationManager.destinationPoint: no entry " + std::to_string(distPoint) + " (the list has " +
                       std::to_string(destinationPoint.size()) + "); no distance shown");
    return;
  }
  const Entity& dest = *destinationPoint[static_cast<size_t>(distPoint)];
  // Rounded to the nearest metre: 24.6 reads "25 m".
  disText->SetText(std::to_string(std::lround(Distance(player->Position(), dest.Position()))) + " m");
}

void NavigationManager::Reflect(ClassBuilder<NavigationManager>& c) {
  c.Field("arrow", &NavigationManager::arrow);
  c.Field("playerTransform", &NavigationManager::playerTransform);
  c.Field("targets", &NavigationManager::targets);
  c.State("passTargerts", &NavigationManager::passTargerts);
  c.Field("disText", &NavigationManager::disText);
  c.Field("destinationPoint", &NavigationManager::destinationPoint);
  c.Field("distPoint", &NavigationManager::distPoint);
}

}  // namespace outpost
