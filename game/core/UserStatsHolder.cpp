#include "game/core/UserStatsHolder.h"

#include "platform/core/Engine.h"

namespace outpost {

void UserStatsHolder::OnCreate() {
  if (Instance.IsLive() && Instance.get() != this) {
    // The menu scene was loaded again while the first holder lives on: keep that one.
    GetEngine().Destroy(GetEntity());
    return;
  }
  GetEngine().DontDestroyOnLoad(GetEntity());
  Instance.Set(this);
}

void UserStatsHolder::Reflect(ClassBuilder<UserStatsHolder>& c) {
  c.Field("selectedWeaponOneName", &UserStatsHolder::selectedWeaponOneName);
  c.Field("selectedWeaponTwoName", &UserStatsHolder::selectedWeaponTwoName);
  c.Field("tdmID", &UserStatsHolder::tdmID);
  c.Field("modeID", &UserStatsHolder::modeID);
  c.Field("selectedEnvID", &UserStatsHolder::selectedEnvID);
  c.Field("selectedLevelID", &UserStatsHolder::selectedLevelID);
  c.Field("WeaponEquipedlID", &UserStatsHolder::WeaponEquipedlID);
}

}  // namespace outpost
