#pragma once
// A showcase model: when it first runs its animation flag "Clicked" is set, and cleared
// `duration` seconds (game time) later; the player turns it by dragging a finger.
#include "platform/core/Registry.h"

namespace outpost {

class Animator;

class Rotater : public Component {
 public:
  void OnStart() override;
  void OnUpdate() override;

  float rotSpeed = 0;    // degrees per unit of horizontal drag
  Ref<Animator> animator;
  float duration = 0;    // s

  void ClickedOff();

  static void Reflect(ClassBuilder<Rotater>& c);
};

}  // namespace outpost
