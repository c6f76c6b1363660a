#pragma once
// What the armoury's screens reach of the main menu (`MainMenuManager`): its mode selection
// panel, its cash label and its mode markers, for a shop or loadout prefab that does not name
// them itself, and the menu's rewarded cash for the main panel's video offer. The menu
// provides it while it lives (engine.Find<MainMenuScreen>()); a level has none.
#include <vector>

#include "platform/core/Ref.h"

namespace outpost {

class Entity;
class Text;

class MainMenuScreen {
 public:
  virtual ~MainMenuScreen() = default;
  virtual Entity* ModeSelectionPanel() const = 0;          // `modeSelection`
  virtual Text* CashLabel() const = 0;                     // `currentTextTM`
  virtual const std::vector<Ref<Entity>>& ModeMarkers() const = 0;  // `isSelectedMode`
  virtual void AddRewardedCash() = 0;  // +1000 cash, counted up on the main panel
};

}  // namespace outpost
