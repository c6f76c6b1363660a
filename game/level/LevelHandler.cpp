#include "game/level/LevelHandler.h"

#include "game/core/UserStatsHolder.h"
#include "platform/core/Log.h"

namespace outpost {

void LevelHandler::OnStart() {
  if (Player && playerPos) {
    Player->SetPosition(playerPos->Position());
    Player->MarkTeleported();  // a placement, not a walk: physics must not sweep through the level
  } else {
    LogLine("LevelHandler: " + GetEntity()->Path() + " has no Player or playerPos; the player is not placed");
  }
  PlayerAssignedPosition = true;
  // The keys display is a campaign objective's: free mode and the team matches show none.
  if (keysUIHolder && UserStatsHolder::IsLevelListMode(UserStatsHolder::ModeOf(GetEngine())))
    keysUIHolder->SetActive(true);
  if (helicopter) helicopter->SetActive(isHeliShown);
  if (door && isDoorOpen) door->SetActive(false);
  for (auto& e : objToDisable)
    if (e) e->SetActive(false);
}

void LevelHandler::Reflect(ClassBuilder<LevelHandler>& c) {
  c.Field("Player", &LevelHandler::Player);
  c.Field("playerPos", &LevelHandler::playerPos);
  c.Field("keysUIHolder", &LevelHandler::keysUIHolder);
  c.Field("isDoorOpen", &LevelHandler::isDoorOpen);
  c.Field("door", &LevelHandler::door);
  c.Field("isHeliShown", &LevelHandler::isHeliShown);
  c.Field("helicopter", &LevelHandler::helicopter);
  c.Field("objToDisable", &LevelHandler::objToDisable);
  c.State("PlayerAssignedPosition", &LevelHandler::PlayerAssignedPosition);
  c.Field("bombCounter", &LevelHandler::bombCounter);
}

}  // namespace outpost
