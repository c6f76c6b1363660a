#pragma once
// Hides its own object `time` seconds (game time) after each time it is shown.
#include "platform/core/Registry.h"

namespace outpost {

class AutoDisabler : public Component {
 public:
  void OnEnable() override;

  float time = 2;  // s

  static void Reflect(ClassBuilder<AutoDisabler>& c);

 private:
  Sequence HideLater();
};

}  // namespace outpost
