/*
 * Requests a single destroy at start, delayed by the class's kDelay.
 */
#include "game/behaviours/cfxBloodParticleDestroyer.h"

#include "platform/core/Engine.h"
#include "platform/core/World.h"

namespace outpost {

void cfxBloodParticleDestroyer::OnStart() { GetEngine().Objects().Destroy(GetEntity(), kDelay); }


}  // namespace outpost
