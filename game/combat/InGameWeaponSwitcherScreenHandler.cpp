/*
 * Drives the weapon panel through being shown and hidden. OnEnable picks the lists that fit the
 * game mode, quiets the level through the LevelManagerScript, unlocks the owned weapons and stops
 * game time; OnDisable starts time again and undoes the two level switches. The button, lock and
 * key lists run in parallel, tied by index.
 */
#include "game/combat/InGameWeaponSwitcherScreenHandler.h"

#include "game/core/UserStatsHolder.h"
#include "game/level/LevelManagerScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"

namespace outpost {

namespace {
constexpr const char* kWho = "InGameWeaponSwitcherScreenHandler";

void ShowAll(const std::vector<Ref<Entity>>& list, bool on) {
  for (const auto& e : list)
    if (e) e->SetActive(on);
}

LevelManagerScript* LiveShell(const Engine& engine) { return LevelManagerScript::instance.Get(engine); }
}  // namespace

void InGameWeaponSwitcherScreenHandler::OnEnable() {
  Engine& engine = GetEngine();
  SettingsStore& store = engine.Store();
  const UserStatsHolder* holder = UserStatsHolder::Instance.Get(engine);
  // Without a UserStatsHolder the mode reads as 0, and neither list is touched.
  const int mode = holder ? holder->modeID : 0;
  if (mode == 2) {
    ShowAll(melee, true);
    ShowAll(nonMelee, false);
  } else if (mode == 1) {
    // Mode 1 leaves nonMelee as it was, while mode 2 sets both lists.
    ShowAll(melee, false);
  }
  LogLine("Vector:" + std::to_string(store.GetInt("9Kriss_Vector")));
  if (LevelManagerScript* shell = LiveShell(GetEngine())) {
    shell->StopEnemyAnimationScript(false);
    shell->SetGUIStatus(false);
  }
  // Index i must mean the same weapon in all three lists. With 5 buttons and 3 keys, buttons 3 and
  // 4 are logged and skipped.
  for (size_t i = 0; i < weaponButtons.size(); ++i) {
    if (i >= weaponsStatus.size()) {
      GetEngine().LogOnce(std::string(kWho) + ".weaponsStatus/" + std::to_string(i),
                           std::string(kWho) + ".weaponsStatus: no key for button " + std::to_string(i) + " (" +
                               std::to_string(weaponsStatus.size()) + " keys); the button stays as configured");
      continue;
    }
    // Only unlocking happens here: a button whose flag is not 1 keeps its configured state and its
    // lock.
    if (store.GetInt(weaponsStatus[i]) != 1) continue;
    if (Button* b = weaponButtons[i].get()) b->interactable = true;
    if (i < locks.size()) {
      if (Entity* lock = locks[i].get()) lock->SetActive(false);
    } else {
      GetEngine().LogOnce(std::string(kWho) + ".locks/" + std::to_string(i),
                           std::string(kWho) + ".locks: no lock for button " + std::to_string(i) + " (" +
                               std::to_string(locks.size()) + " locks); nothing hidden");
    }
  }
  engine.GetTime().timeScale = 0;
}

void InGameWeaponSwitcherScreenHandler::OnDisable() {
  // Sets the scale to 1 rather than to a remembered value, so a different scale from before the
  // panel opened is not restored.
  GetEngine().GetTime().timeScale = 1;
  if (LevelManagerScript* shell = LiveShell(GetEngine())) {
    shell->StopEnemyAnimationScript(true);
    shell->SetGUIStatus(true);
  }
}

void InGameWeaponSwitcherScreenHandler::Reflect(ClassBuilder<InGameWeaponSwitcherScreenHandler>& c) {
  c.Field("weaponButtons", &InGameWeaponSwitcherScreenHandler::weaponButtons);
  c.Field("locks", &InGameWeaponSwitcherScreenHandler::locks);
  c.Field("weaponsStatus", &InGameWeaponSwitcherScreenHandler::weaponsStatus);
  c.Field("melee", &InGameWeaponSwitcherScreenHandler::melee);
  c.Field("nonMelee", &InGameWeaponSwitcherScreenHandler::nonMelee);
}

}  // namespace outpost
