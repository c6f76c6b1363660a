/*
 * Fills the screen's labels when it is enabled: the time is written at once, while kills and
 * headshots each get their own sequence, so both count up side by side.
 */
#include "game/level/MissionFailedHandler.h"

#include "game/core/UserStatsHolder.h"
#include "game/level/LevelPlacementManager.h"
#include "game/level/ResultCounting.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace outpost {

void MissionFailedHandler::OnEnable() {
  // In mode 1 the labels stay as they are; without a live UserStatsHolder the test fails and they
  // are filled.
  if (UserStatsHolder::Instance.IsLive(GetEngine()) && UserStatsHolder::Instance.Get(GetEngine())->modeID == 1) return;
  // Only an active placement manager counts: team deathmatch has its set switched off.
  LPM.Reset(GetEngine().Objects().FindComponent<LevelPlacementManager>());
  if (!LPM) return;
  if (timeCounter) timeCounter->SetText(result_counting::TimeText(*LPM));
  // CountUp adds to the number already in the label: from "0", 3 kills show as 1, 2, 3 within
  // about 0.15 s.
  StartSequence(result_counting::CountUp(tKillCounter, LPM->KilledEnemies, 1, "MissionFailedHandler.tKillCounter"));
  StartSequence(result_counting::CountUp(hShotCounter, LPM->headShots, 1, "MissionFailedHandler.hShotCounter"));
}

void MissionFailedHandler::Reflect(ClassBuilder<MissionFailedHandler>& c) {
  c.Field("hShotCounter", &MissionFailedHandler::hShotCounter);
  c.Field("timeCounter", &MissionFailedHandler::timeCounter);
  c.Field("tKillCounter", &MissionFailedHandler::tKillCounter);
  c.State("LPM", &MissionFailedHandler::LPM);
}

}  // namespace outpost
