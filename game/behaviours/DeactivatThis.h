#pragma once
// Outside the main menu, shows its camera and draws its canvas in front of that camera on the
// sorting layer "Fire"; OnNext() hides its own object.
#include "platform/core/Registry.h"

namespace outpost {

class Canvas;

class DeactivatThis : public Component {
 public:
  void OnEnable() override;

  Ref<Canvas> canvas;
  Ref<Entity> cam;

  void OnNext();

  static void Reflect(ClassBuilder<DeactivatThis>& c);
};

}  // namespace outpost
