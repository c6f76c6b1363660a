#pragma once
// Hides its own object (the headshot logo), bound to an animation event or a control.
#include "platform/core/Registry.h"

namespace outpost {

class HeadShotDisabler : public Component {
 public:
  void HeadShotDisabler_();

  static void Reflect(ClassBuilder<HeadShotDisabler>& c);
};

}  // namespace outpost
