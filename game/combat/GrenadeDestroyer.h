#pragma once
// On a thrown grenade: removes it 3.5 s (game time) after it first runs.
#include "platform/core/Registry.h"

namespace outpost {

class GrenadeDestroyer : public Component {
 public:
  void OnStart() override;
  static constexpr float kLifetime = 3.5f;
};

}  // namespace outpost
