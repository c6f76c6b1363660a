#pragma once
// The burning zone of a barrel explosion: every soldier hit zone that enters it costs its
// soldier 20 health; the zone (and the object it is on) goes 2 s after it appears.
#include "platform/core/Registry.h"

namespace outpost {

class BarrelDamage : public Component {
 public:
  void OnStart() override;
  void OnTriggerEnter(Collider& other) override;

  static void Reflect(ClassBuilder<BarrelDamage>& c);
};

}  // namespace outpost
