#pragma once
// A car blown up: every rigid body within `radius` of the bomb is pushed away from it.
#include "platform/core/Registry.h"

namespace outpost {

class DestroyedCarEffectScript : public Component {
 public:
  void OnEnable() override;

  Ref<Entity> bomb;
  float power = 10;
  float radius = 5;   // m
  float upForce = 1;

  static void Reflect(ClassBuilder<DestroyedCarEffectScript>& c);
};

}  // namespace outpost
