#pragma once
// Keeps the system pointer hidden during play, every frame (another window may have shown it).
#include "platform/core/Registry.h"

namespace outpost {

class MouseLock : public Component {
 public:
  void OnUpdate() override;

  // The pointer is hidden (state). The platform has no pointer-visibility call yet; the
  // window build reads this flag.
  bool pointerHidden = false;

  static void Reflect(ClassBuilder<MouseLock>& c) { c.State("pointerHidden", &MouseLock::pointerHidden); }
};

}  // namespace outpost
