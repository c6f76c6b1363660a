#pragma once
// Stands in a replay where a source of input (the autopilot) stood when the replay was
// recorded: the input tape starts one on the same object at the same moment, so it updates in
// the same place of the frame's order and feeds what the source fed, after drawing the random
// numbers the source drew (InputTape.h).
#include "platform/core/Registry.h"

namespace outpost {

class ReplayPilot : public Component {
 public:
  void OnUpdate() override;

  static void Reflect(ClassBuilder<ReplayPilot>&) {}
};

}  // namespace outpost
