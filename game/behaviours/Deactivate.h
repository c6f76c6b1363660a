#pragma once
// Hides its own object 3 s (game time) after it first runs, each time it is shown. The call
// is scheduled once a showing: scheduling it anew every frame would only pile up calls that
// all come later.
#include "platform/core/Registry.h"

namespace outpost {

class Deactivate : public Component {
 public:
  void OnEnable() override { scheduled_ = false; }
  void OnUpdate() override;

  static constexpr float kDelay = 3;  // s

  void Deavting();

  static void Reflect(ClassBuilder<Deactivate>& c);

 private:
  bool scheduled_ = false;
};

}  // namespace outpost
