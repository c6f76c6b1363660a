/*
 * Each enabling schedules DisableObject by its registered name.
 */
#include "game/behaviours/ObjectDisabler.h"

#include "platform/core/Engine.h"
#include "platform/core/World.h"

namespace outpost {

void ObjectDisabler::OnEnable() { Invoke("DisableObject", disableTime); }

void ObjectDisabler::DisableObject() {
  // The flag is read when the delay ends, so a change made while waiting still decides between
  // hiding and removing.
  if (isDiable)
    GetEntity()->SetActive(false);
  else
    GetEngine().Objects().Destroy(GetEntity());
}

void ObjectDisabler::Reflect(ClassBuilder<ObjectDisabler>& c) {
  c.Field("disableTime", &ObjectDisabler::disableTime);
  c.Field("isDiable", &ObjectDisabler::isDiable);
  c.Op("DisableObject", &ObjectDisabler::DisableObject);
}

}  // namespace outpost
