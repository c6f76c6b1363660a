/*
 * Sets the environment markers from the holder's selection whenever the component is enabled; a
 * selection changed afterwards shows at the next enable.
 */
#include "game/frontend/EnviromentID.h"

#include "game/core/UserStatsHolder.h"
#include "game/frontend/Markers.h"
#include "platform/core/Log.h"

namespace outpost {

void EnviromentID::OnEnable() {
  // The selection, even from a holder whose scene is gone.
  const UserStatsHolder* holder = UserStatsHolder::Instance.Last(GetEngine());
  // Without a holder no environment is known, so markers left on earlier are cleared.
  if (!holder) {
    LogLine("EnviromentID: no UserStatsHolder; no environment marker shown");
    markers::AllOff(isSelected);
    return;
  }
  markers::ShowOnly(isSelected, holder->selectedEnvID, "EnviromentID.isSelected");
}

void EnviromentID::Reflect(ClassBuilder<EnviromentID>& c) {
  c.Field("isSelected", &EnviromentID::isSelected);
  c.Field("modeUnlock", &EnviromentID::modeUnlock);
}

}  // namespace outpost
