#pragma once
// Removes its own object `duration` seconds (game time) after it is created.
#include "platform/core/Registry.h"

namespace outpost {

class DestroyThis : public Component {
 public:
  void OnCreate() override;

  float duration = 0;  // s

  static void Reflect(ClassBuilder<DestroyThis>& c);
};

}  // namespace outpost
