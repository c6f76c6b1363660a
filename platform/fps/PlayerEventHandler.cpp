/*
 * Passes camera stomps on as an event and looks up the weapon name at each call, so it holds no
 * copy that could go stale.
 */
#include "platform/fps/PlayerEventHandler.h"

#include <cmath>

#include "platform/core/Entity.h"
#include "platform/fps/WeaponHolder.h"

namespace outpost {

void PlayerEventHandler::GroundStomp(float strength) {
  // Infinite and NaN strengths are dropped too, so listeners can scale by the value without
  // checking it.
  if (!std::isfinite(strength) || strength <= 0) return;
  OnGroundStomp.Raise(strength);
}

std::string PlayerEventHandler::CurrentWeaponName() const {
  auto* holder = GetEntity() ? GetEntity()->GetComponentInChildren<WeaponHolder>(true) : nullptr;
  return holder ? holder->CurrentWeaponName() : std::string();
}

void PlayerEventHandler::Reflect(ClassBuilder<PlayerEventHandler>& c) {
  c.Op("GroundStomp", &PlayerEventHandler::GroundStomp);
}

}  // namespace outpost
