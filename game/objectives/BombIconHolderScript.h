#pragma once
// The bomb icons on the HUD (on the object tagged "BombHolder"): when first active it shows as
// many as the level has bombs to plant, by its own table; the bomb sites hide one per bomb
// planted. Free mode and the team matches show none.
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class UserStatsHolder;

class BombIconHolderScript : public Component {
 public:
  void OnStart() override;

  std::vector<Ref<Entity>> bombIcons;       // at least 2: [0] the second bomb's, [1] the first's (or the only one)
  std::vector<int> bombPlantationInLevel;   // bombs to plant, by level number - 1
  Ref<UserStatsHolder> mainMenuData;        // the selection, found by the tag "MainDataHolder" (state)
  int SelectedLevel = 0;                    // level number - 1 (state)

  // Hides bombIcons[index] (logged once when the list has no such entry).
  void HideIcon(int index);

  static void Reflect(ClassBuilder<BombIconHolderScript>& c);

 private:
  void ShowIcon(int index, bool on);
};

}  // namespace outpost
