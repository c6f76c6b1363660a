#pragma once
// Events of the player that other parts raise or listen to: the camera shake ("ground
// stomp": an earthquake, a nearby blast) and the weapon in hand.
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Registry.h"

namespace outpost {

class PlayerEventHandler : public Component {
 public:
  // Shakes the camera; strength 1 is a strong quake.
  void GroundStomp(float strength);
  Event<float> OnGroundStomp;

  // The name of the weapon in hand (the player's WeaponHolder), empty without one.
  std::string CurrentWeaponName() const;

  static void Reflect(ClassBuilder<PlayerEventHandler>& c);
};

}  // namespace outpost
