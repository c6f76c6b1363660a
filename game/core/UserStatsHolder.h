#pragma once
// The session selection: the player's current choices carried from the main menu into a
// level and back. Not persisted. One object tagged "MainDataHolder" that survives scene
// loads; a copy in a reloaded menu scene removes itself while the first one is live. While
// it lives, a level scene that offers no level for its mode is refused (game/core/LevelSession.h).
#include <string>

#include "platform/core/Registry.h"

namespace outpost {

class UserStatsHolder : public Component {
 public:
  void OnCreate() override;

  std::string selectedWeaponOneName;  // loadout slot one's weapon name, copied by the loadout screen
  std::string selectedWeaponTwoName;  // loadout slot two's weapon name
  int tdmID = 0;                      // match type: 0 rookie, 1 expert, 2 lethal
  int modeID = 0;                     // game mode 0..4
  int selectedEnvID = 0;              // environment 1..4; 0 none chosen yet
  int selectedLevelID = 0;            // level number within the environment, from 1
  int WeaponEquipedlID = 0;           // weapon number the level gives the player at its start

  // The one live holder (kept readable after its scene is gone).
  static constexpr ClassInstance<UserStatsHolder> Instance{};

  // Team matches are modes 1 and 3; level-list modes 0 and 2.
  // The live selection's mode; 0 (campaign) when there is no live holder.
  static int ModeOf(const Engine& engine) {
    const UserStatsHolder* h = Instance.Get(engine);
    return h ? h->modeID : 0;
  }
  static bool IsTeamMatch(int mode) { return (mode | 2) == 3; }
  static bool IsLevelListMode(int mode) { return mode == 0 || mode == 2; }

  static void Reflect(ClassBuilder<UserStatsHolder>& c);
};

}  // namespace outpost
