#pragma once
// An enemy bullet effect: removes itself 0.5 s (game time) after it first runs.
#include "platform/core/Registry.h"

namespace outpost {

class EnemyBulletAIDestroyer : public Component {
 public:
  void OnStart() override;

  static constexpr float kDelay = 0.5f;  // s
};

}  // namespace outpost
