#pragma once
// Receiver of an event of the gameplay canvas's animation; the event has no effect.
#include "platform/core/Registry.h"

namespace outpost {

class MainCanvasController : public Component {
 public:
  void StopFireAnim() {}

  static void Reflect(ClassBuilder<MainCanvasController>& c) { c.Op("StopFireAnim", &MainCanvasController::StopFireAnim); }
};

}  // namespace outpost
