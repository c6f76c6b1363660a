#pragma once
// On the throwing weapon: its throw plays the level's throw sound through the gameplay sound
// handler (the object tagged "GP_SoundManager").
#include "platform/core/Registry.h"

namespace outpost {

class GrenadeSoundHandler : public Component {
 public:
  void ThrowGrenadeEffect();

  static void Reflect(ClassBuilder<GrenadeSoundHandler>& c);
};

}  // namespace outpost
