/*
 * Hands the engine one delayed destroy at start, needing no per-frame check.
 */
#include "game/behaviours/EnemyBulletAIDestroyer.h"

#include "platform/core/Engine.h"
#include "platform/core/World.h"

namespace outpost {

void EnemyBulletAIDestroyer::OnStart() { GetEngine().Objects().Destroy(GetEntity(), kDelay); }


}  // namespace outpost
