/*
 * Builds the level list in two passes: lock everything, then open what the stored progress allows.
 * OnEnable copies the environment from MainMenuManager; SetUnLockingStatus takes the mode from
 * UserStatsHolder, shows that environment's buttons, unlocks the first ones and hands the newest
 * level back through GetClickLevelID. Without a live holder the buttons stay locked; without a
 * live menu the last environment is used and no level is preselected.
 */
#include "game/frontend/LevelSelectionScript.h"

#include <algorithm>
#include <limits>
#include <string>

#include "game/audio/MMSoundHandler.h"
#include "game/core/UserStatsHolder.h"
#include "game/frontend/MainMenuManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

namespace outpost {

namespace {
// The lock overlay is the button's first child.
void ShowLock(Entity* button, bool on) {
  if (Entity* lock = button->Child(0)) lock->SetActive(on);
}
}  // namespace

void LevelSelectionScript::OnCreate() { Instance.Set(this); }

void LevelSelectionScript::OnEnable() {
  // Locking comes first because SetUnLockingStatus only ever unlocks and can return early. Without
  // it, buttons opened for another environment or mode would stay clickable.
  LockLevels();
  if (MMSoundHandler::Instance.IsLive(GetEngine())) MMSoundHandler::Instance.Get(GetEngine())->TriggerLSSound();
  if (MainMenuManager::Instance.IsLive(GetEngine()))
    clickedEnvID = MainMenuManager::Instance.Get(GetEngine())->tempEnvID;
  else
    LogLine("LevelSelectionScript: no live MainMenuManager; showing environment " + std::to_string(clickedEnvID));
  SetUnLockingStatus(clickedEnvID);
}

void LevelSelectionScript::LockLevels() {
  for (auto& b : levelButtons) {
    if (!b) continue;
    if (auto* button = b->GetComponent<Button>()) button->interactable = false;
    ShowLock(b.get(), true);
  }
}

// Each mode has its own key: environment 3 reads "Env_3" in mode 0 and "Env_23" in mode 2. The
// first already is the count of playable levels, while the second counts completed ones, so 4
// completed gives 5 playable. The result is not limited to the buttons there are;
// SetUnLockingStatus does that.
int LevelSelectionScript::UnlockedCount(SettingsStore& store, int mode, int envID) {
  if (mode == 0) return store.GetInt("Env_" + std::to_string(envID));       // highest unlocked level
  if (mode == 2) {  // completed levels + 1; a stored int limit stays there rather than wrap
    const long long completed = store.GetInt("Env_2" + std::to_string(envID));
    return static_cast<int>(std::min<long long>(completed + 1, std::numeric_limits<int>::max()));
  }
  return 0;
}

void LevelSelectionScript::SetUnLockingStatus(int envID) {
  if (!UserStatsHolder::Instance.IsLive(GetEngine())) {
    LogLine("LevelSelectionScript: no live UserStatsHolder; levels stay locked");
    return;
  }
  int mode = UserStatsHolder::Instance.Get(GetEngine())->modeID;
  if (!UserStatsHolder::IsLevelListMode(mode)) return;
  if (envID < 1 || envID > 4) return;

  int shown = ButtonsOfEnvironment(envID);
  LevelEnabler(shown);
  // The list may hold fewer buttons than the environment has levels: with 8 buttons, environment 2
  // gives min(10, 8) = 8.
  int available = std::min(shown, static_cast<int>(levelButtons.size()));
  int stored = UnlockedCount(GetEngine().Store(), mode, envID);
  int count = stored;
  // All four environments advance together and a level number may pass the list's end: the
  // newest level then is the last button. Level 1 is always playable, even on a record the
  // first-run initialisation has not reached.
  if (count > available) {
    LogLine("LevelSelectionScript: " + std::to_string(stored) + " levels unlocked in environment " +
            std::to_string(envID) + " but " + std::to_string(available) + " buttons; the last button is the newest");
    count = available;
  }
  // Follows the upper limit on purpose: with an empty list, a stored 3 has already been cut to 0,
  // so it ends here before any button is indexed.
  if (count < 1) {
    if (available < 1) {
      LogLine("LevelSelectionScript.levelButtons: no buttons for environment " + std::to_string(envID));
      return;
    }
    LogLine("LevelSelectionScript: stored progress " + std::to_string(stored) + " in environment " +
            std::to_string(envID) + " unlocks no level; level 1 is playable");
    count = 1;
  }
  // count is now between 1 and available, and available is no larger than the list, so the index
  // stays in range.
  for (int i = 0; i < count; ++i) {
    Entity* b = levelButtons[static_cast<size_t>(i)].get();
    if (!b) continue;
    if (auto* button = b->GetComponent<Button>()) button->interactable = true;
    ShowLock(b, false);
  }
  // The first five levels keep the list at position 0. From the sixth on, the position grows by
  // 0.05 a level: 6 gives 0.3 and 10 gives 0.5.
  if (levelScrollRect) levelScrollRect->SetNormalizedPosition(count >= 6 ? count * 0.05f : 0.0f);
  // Levels open in order from 1, so the number of open buttons is also the number of the newest
  // level.
  if (MainMenuManager::Instance.IsLive(GetEngine()))
    MainMenuManager::Instance.Get(GetEngine())->GetClickLevelID(count);
  else
    LogLine("LevelSelectionScript: no live MainMenuManager; level " + std::to_string(count) + " not preselected");
}

void LevelSelectionScript::LevelEnabler(int count) {
  // Buttons past the count are hidden too: the same list serves the five levels of
  // environment 1 after the ten of another environment.
  for (size_t i = 0; i < levelButtons.size(); ++i)
    if (levelButtons[i]) levelButtons[i]->SetActive(static_cast<int>(i) < count);
}

// Applies the stored progress again without locking first, so it can open further levels but does
// not close one that is already open.
void LevelSelectionScript::OnLevelSelectionStatus() { SetUnLockingStatus(clickedEnvID); }

void LevelSelectionScript::SetAnimatorFalse() {
  if (auto* a = GetComponent<Animator>()) a->SetEnabled(false);
}

void LevelSelectionScript::Reflect(ClassBuilder<LevelSelectionScript>& c) {
  c.Field("levelButtons", &LevelSelectionScript::levelButtons);
  c.Field("stars", &LevelSelectionScript::stars);
  c.State("clickedEnvID", &LevelSelectionScript::clickedEnvID);
  c.Field("levelScrollRect", &LevelSelectionScript::levelScrollRect);
  c.Op("LockLevels", &LevelSelectionScript::LockLevels);
  c.Op("SetUnLockingStatus", &LevelSelectionScript::SetUnLockingStatus);
  c.Op("LevelEnabler", &LevelSelectionScript::LevelEnabler);
  c.Op("OnLevelSelectionStatus", &LevelSelectionScript::OnLevelSelectionStatus);
  c.Op("SetAnimatorFalse", &LevelSelectionScript::SetAnimatorFalse);
}

}  // namespace outpost
