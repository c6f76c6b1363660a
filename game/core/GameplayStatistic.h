#pragma once
// First-run initialisation of the save record: writes the starting keys once per
// installation, guarded by "v1.0". It sits in the first scene of the game so that it runs
// before any other component reads the record.
#include "platform/core/Registry.h"

namespace outpost {

class GameplayStatistic : public Component {
 public:
  // Runs when the object is created, not at its first frame, so the menu's own creation
  // steps on the very first launch already see the first-run values.
  void OnCreate() override;

  // Writes the first-run keys unless "v1.0" says they were written already.
  static void InitialiseRecord(class SettingsStore& store);

  static void Reflect(ClassBuilder<GameplayStatistic>& c);
};

}  // namespace outpost
