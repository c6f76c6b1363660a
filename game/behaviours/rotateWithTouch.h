#pragma once
// A showcase model the player turns by dragging a finger (60 degrees per drag unit).
#include "platform/core/Registry.h"

namespace outpost {

class rotateWithTouch : public Component {
 public:
  void OnUpdate() override;

  static void Reflect(ClassBuilder<rotateWithTouch>& c);

 private:
  float rotSpeed = 60;
};

}  // namespace outpost
