#pragma once
// `disableTime` seconds (game time) after each time it is shown, hides its own object
// (`isDiable`) or removes it.
#include "platform/core/Registry.h"

namespace outpost {

class ObjectDisabler : public Component {
 public:
  void OnEnable() override;

  float disableTime = 2;  // s
  bool isDiable = false;  // hide instead of remove

  void DisableObject();

  static void Reflect(ClassBuilder<ObjectDisabler>& c);
};

}  // namespace outpost
