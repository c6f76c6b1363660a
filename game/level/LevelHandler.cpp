#include "game/level/LevelHandler.h"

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
  if (keysUIHolder) keysUIHolder->SetActive(true);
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
