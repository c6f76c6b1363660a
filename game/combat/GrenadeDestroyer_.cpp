/*
 * Schedules its object's destruction on start with the constant kLifetime, so editing the
 * registered destroyTimer changes nothing.
 */
#include "game/combat/GrenadeDestroyer_.h"

#include "platform/core/Engine.h"
#include "platform/core/World.h"

namespace outpost {

void GrenadeDestroyer_::OnStart() { GetEngine().Objects().Destroy(GetEntity(), kLifetime); }

void GrenadeDestroyer_::Reflect(ClassBuilder<GrenadeDestroyer_>& c) {
  c.Field("destroyTimer", &GrenadeDestroyer_::destroyTimer);
}

}  // namespace outpost
