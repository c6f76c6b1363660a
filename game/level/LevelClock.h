#pragma once
// The HUD's level timer: the clock the placement manager keeps (minutes and seconds since the
// level began, stopped while paused), as "M:SS". Hidden where no placement manager runs (team
// matches keep their own clock).
#include "platform/core/Registry.h"

namespace outpost {

class LevelPlacementManager;
class Text;

class LevelClock : public Component {
 public:
  void OnUpdate() override;

  Ref<LevelPlacementManager> LPM;  // the level's placement manager
  Ref<Text> clockText;             // "M:SS"
  Ref<Entity> clock;               // the clock's box, hidden without a running placement manager

  int shownSeconds = -1;           // whole seconds the label shows (state)

  static void Reflect(ClassBuilder<LevelClock>& c);
};

}  // namespace outpost
