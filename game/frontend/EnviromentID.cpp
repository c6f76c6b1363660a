#include "game/frontend/EnviromentID.h"

#include "game/core/UserStatsHolder.h"
#include "game/frontend/Markers.h"
#include "platform/core/Log.h"

namespace outpost {

void EnviromentID::OnEnable() {
  if (!UserStatsHolder::Instance) {
    LogLine("EnviromentID: no UserStatsHolder; no environment marker shown");
    markers::AllOff(isSelected);
    return;
  }
  markers::ShowOnly(isSelected, UserStatsHolder::Instance->selectedEnvID, "EnviromentID.isSelected");
}

void EnviromentID::Reflect(ClassBuilder<EnviromentID>& c) {
  c.Field("isSelected", &EnviromentID::isSelected);
  c.Field("modeUnlock", &EnviromentID::modeUnlock);
}

}  // namespace outpost
