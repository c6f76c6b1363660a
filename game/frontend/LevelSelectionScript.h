#pragma once
// The level list: shows the chosen environment's level buttons, makes the unlocked ones
// clickable from the stored progress, scrolls to the newest unlocked level and preselects it.
// Rebuilt from the settings store every time the panel is enabled.
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class ScrollView;

class LevelSelectionScript : public Component {
 public:
  void OnCreate() override;
  // Locks every button, plays the level-list sound, takes the environment from the menu and
  // unlocks from the stored progress.
  void OnEnable() override;

  std::vector<Ref<Entity>> levelButtons;  // index = level - 1; each one's first child is its lock overlay
  std::vector<Ref<Entity>> stars;         // configured; no behaviour
  int clickedEnvID = 0;                   // environment shown, 1..4, copied from the menu's tempEnvID
  Ref<ScrollView> levelScrollRect;        // holds the buttons

  static constexpr ClassInstance<LevelSelectionScript> Instance{};

  // Buttons shown: environment 1 has five levels, the others ten.
  static int ButtonsOfEnvironment(int envID) { return envID == 1 ? 5 : 10; }
  // Playable levels from the stored progress of the mode (0 campaign, 2 melee); 0 for other modes.
  static int UnlockedCount(class SettingsStore& store, int mode, int envID);

  void LockLevels();
  void SetUnLockingStatus(int envID);
  void LevelEnabler(int count);
  void OnLevelSelectionStatus();
  void SetAnimatorFalse();

  static void Reflect(ClassBuilder<LevelSelectionScript>& c);
};

}  // namespace outpost
