/*
 * Schedules its own object's destruction on start, using the engine's delayed Destroy.
 */
#include "game/combat/GrenadeDestroyer.h"

#include "platform/core/Engine.h"
#include "platform/core/World.h"

namespace outpost {

void GrenadeDestroyer::OnStart() { GetEngine().Objects().Destroy(GetEntity(), kLifetime); }

}  // namespace outpost
