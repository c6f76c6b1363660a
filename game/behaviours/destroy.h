#pragma once
// Removes its own object 10 s (game time) after it first runs.
#include "platform/core/Registry.h"

namespace outpost {

class destroy : public Component {
 public:
  void OnStart() override;

  static constexpr float kDelay = 10;  // s
};

}  // namespace outpost
