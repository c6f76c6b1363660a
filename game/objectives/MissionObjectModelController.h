#pragma once
// An animated mission character (a captive, a gang member) that taunts the player: its
// animation calls TauntTriiger, which plays one of three taunts at random.
#include "platform/core/Registry.h"

namespace outpost {

class MissionObjectModelController : public Component {
 public:
  // Sets the animation trigger "T4", "T2" or "T3" (draw 0, 1, 2); the name keeps its spelling
  // (animation events call it).
  void TauntTriiger();

  static void Reflect(ClassBuilder<MissionObjectModelController>& c);
};

}  // namespace outpost
