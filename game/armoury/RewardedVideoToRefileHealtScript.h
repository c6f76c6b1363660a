#pragma once
// The low-health offer's panel: the player opening it pauses the game; closing it in any way
// (the reward, the refusal) puts the game back to normal speed.
#include "platform/core/Registry.h"

namespace outpost {

class RewardedVideoToRefileHealtScript : public Component {
 public:
  void OnDisable() override;
};

}  // namespace outpost
