/*
 * Lights the HUD's bomb icons for the selected level once, in OnStart, and afterwards lets the
 * bomb sites take them away through HideIcon. The count comes from a table indexed by level, and
 * the level comes from the UserStatsHolder found by tag. Changes to a single icon go through
 * ShowIcon, which checks the index, so a short icon list costs an icon and a log entry.
 */
#include "game/objectives/BombIconHolderScript.h"

#include <string>

#include "game/core/UserStatsHolder.h"
#include "game/objectives/CampaignObjectives.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"

namespace outpost {

void BombIconHolderScript::OnStart() {
  Engine& engine = GetEngine();
  // Comes first so that each early return below leaves the bomb icons hidden.
  for (auto& icon : bombIcons) ShowObject(icon, false);
  if (Entity* holder = engine.Objects().FindWithTag("MainDataHolder"))
    mainMenuData.Reset(holder->GetComponent<UserStatsHolder>());
  if (!mainMenuData) {
    engine.LogOnce("BombIconHolderScript.mainMenuData",
                   "BombIconHolderScript.mainMenuData: no UserStatsHolder tagged \"MainDataHolder\"; no bomb icons");
    return;
  }
  SelectedLevel = mainMenuData->selectedLevelID - 1;
  if (!CampaignObjectivesPlayed(engine)) return;
  // Level 1 reads entry 0. A selectedLevelID of 0 gives -1, which is stopped here before the cast
  // to size_t would turn it into a huge index.
  if (SelectedLevel < 0 || SelectedLevel >= static_cast<int>(bombPlantationInLevel.size())) {
    engine.LogOnce("BombIconHolderScript.bombPlantationInLevel#" + std::to_string(SelectedLevel),
                   "BombIconHolderScript.bombPlantationInLevel: no entry " + std::to_string(SelectedLevel) +
                       " (the table has " + std::to_string(bombPlantationInLevel.size()) + "); no bomb icons");
    return;
  }
  const int n = bombPlantationInLevel[static_cast<size_t>(SelectedLevel)];
  // Two bombs light both entries, one bomb lights only entry 1, and other values light none.
  if (n == 2) ShowIcon(0, true);
  if (n == 1 || n == 2) ShowIcon(1, true);
}

void BombIconHolderScript::HideIcon(int index) { ShowIcon(index, false); }

void BombIconHolderScript::ShowIcon(int index, bool on) {
  if (index < 0 || index >= static_cast<int>(bombIcons.size())) {
    GetEngine().LogOnce("BombIconHolderScript.bombIcons#" + std::to_string(index),
                        "BombIconHolderScript.bombIcons: no entry " + std::to_string(index) + " (the list has " +
                            std::to_string(bombIcons.size()) + "); the icon is skipped");
    return;
  }
  ShowObject(bombIcons[static_cast<size_t>(index)], on);
}

void BombIconHolderScript::Reflect(ClassBuilder<BombIconHolderScript>& c) {
  c.Field("bombIcons", &BombIconHolderScript::bombIcons);
  c.Field("bombPlantationInLevel", &BombIconHolderScript::bombPlantationInLevel);
  c.State("mainMenuData", &BombIconHolderScript::mainMenuData);
  c.State("SelectedLevel", &BombIconHolderScript::SelectedLevel);
}

}  // namespace outpost
