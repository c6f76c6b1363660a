#pragma once
// Turns its object slowly about its own downward axis, 0.55 degrees a frame; a finger drag
// turns it faster (30 degrees per drag unit).
#include "platform/core/Registry.h"

namespace outpost {

class SpinLogic : public Component {
 public:
  void OnUpdate() override;

  static void Reflect(ClassBuilder<SpinLogic>& c);

 private:
  float f_difX = 0.5f;
  int i_direction = 1;
  float rotSpeed = 30;
};

}  // namespace outpost
