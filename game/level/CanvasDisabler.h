#pragma once
// Hides a configured object (a canvas) when asked, from an animation event or a button.
#include "platform/core/Registry.h"

namespace outpost {

class CanvasDisabler : public Component {
 public:
  Ref<Entity> canvas;  // the object hidden by DisableCanvs

  void DisableCanvs();  // name kept as scene data calls it

  static void Reflect(ClassBuilder<CanvasDisabler>& c) {
    c.Field("canvas", &CanvasDisabler::canvas);
    c.Op("DisableCanvs", &CanvasDisabler::DisableCanvs);
  }
};

}  // namespace outpost
