/*
 * Start fixes the game time of removal and each update compares the clock with it, skipping an
 * entity already pending destruction.
 */
#include "game/behaviours/SelfDestruct.h"

#include "platform/core/Engine.h"
#include "platform/core/World.h"

namespace outpost {

void SelfDestruct::OnStart() { dieTime = GetEngine().GetTime().time + lifeTime; }

void SelfDestruct::OnUpdate() {
  if (GetEngine().GetTime().time >= dieTime && !GetEntity()->IsPendingDestroy()) GetEngine().Objects().Destroy(GetEntity());
}

void SelfDestruct::Reflect(ClassBuilder<SelfDestruct>& c) { c.Field("lifeTime", &SelfDestruct::lifeTime); }

}  // namespace outpost
