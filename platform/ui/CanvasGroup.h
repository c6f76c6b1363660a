#pragma once
// Fades a widget and everything under it, and can let pointer presses pass through it, without
// changing whether the widgets are active: a control the game shows stays shown to the game
// (a key or a script still presses it) while the group keeps it out of sight.
#include "platform/core/Registry.h"

namespace outpost {

class CanvasGroup : public Component {
 public:
  float alpha = 1;            // 0 (unseen) .. 1, multiplies the colours of the subtree
  bool blocksRaycasts = true; // false: pointer presses go to what lies under the subtree

  // The product of the enabled groups at and above `e` (1 when there are none).
  static float AlphaOf(const Entity& e);
  // False when an enabled group at or above `e` lets presses through.
  static bool TakesPointer(const Entity& e);

  static void Reflect(ClassBuilder<CanvasGroup>& c);
};

}  // namespace outpost
