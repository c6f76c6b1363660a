#pragma once
// An animation event of a showcase model: the real gun shows, the stand-in is hidden.
#include "platform/core/Registry.h"

namespace outpost {

class EnvetHandler : public Component {
 public:
  Ref<Entity> gun, fakeGun;

  void OnGun();

  static void Reflect(ClassBuilder<EnvetHandler>& c);
};

}  // namespace outpost
