/*
 * Leaves the countdown to the engine through one delayed destroy request.
 */
#include "game/behaviours/destroy.h"

#include "platform/core/Engine.h"
#include "platform/core/World.h"

namespace outpost {

void destroy::OnStart() { GetEngine().Objects().Destroy(GetEntity(), kDelay); }


}  // namespace outpost
