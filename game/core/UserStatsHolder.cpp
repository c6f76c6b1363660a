#include "game/core/UserStatsHolder.h"

#include "game/core/LevelSession.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"

namespace outpost {

void UserStatsHolder::OnCreate() {
  if (UserStatsHolder* live = Instance.Get(GetEngine()); live && live != this) {
    // The menu scene was loaded again while the first holder lives on: keep that one.
    GetEngine().Objects().Destroy(GetEntity());
    return;
  }
  GetEngine().Objects().DontDestroyOnLoad(GetEntity());
  Instance.Set(this);
  // A level scene that cannot give the player a level of the chosen mode (no content yet, or
  // nothing for this mode) is refused before it replaces the menu, which then says why.
  GetEngine().Scenes().AddCheck(*this, [this](const Scene& scene) {
    return IsLevelScene(scene.Name()) ? WhyNoLevelIn(scene, modeID) : std::string();
  });
  // Every field starts at 0 or empty: the weapon comes from the menu when the player chooses a
  // mode (a copy of "EW" here would carry the knife of a melee visit into every later mode).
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
