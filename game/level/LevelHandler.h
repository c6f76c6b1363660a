#pragma once
// Sets a level layout up when it is switched on: the player at the layout's start point, the
// keys display, the helicopter and the door as the layout wants them, and objects it hides.
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class LevelHandler : public Component {
 public:
  void OnStart() override;

  Ref<Entity> Player;                     // the player object
  Ref<Entity> playerPos;                  // where the player starts in this layout
  Ref<Entity> keysUIHolder;               // keys display, shown when set
  bool isDoorOpen = false;                // the layout starts with its door open
  Ref<Entity> door;
  bool isHeliShown = false;               // the helicopter is part of this layout
  Ref<Entity> helicopter;
  std::vector<Ref<Entity>> objToDisable;  // hidden when the layout starts
  bool PlayerAssignedPosition = false;    // the player has been placed (state)
  int bombCounter = 0;                    // used by the bomb icons

  static void Reflect(ClassBuilder<LevelHandler>& c);
};

}  // namespace outpost
