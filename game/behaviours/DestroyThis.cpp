/*
 * Requests one delayed destroy on creation, so the countdown does not wait for the first run.
 */
#include "game/behaviours/DestroyThis.h"

#include "platform/core/Engine.h"
#include "platform/core/World.h"

namespace outpost {

void DestroyThis::OnCreate() { GetEngine().Objects().Destroy(GetEntity(), duration); }

void DestroyThis::Reflect(ClassBuilder<DestroyThis>& c) { c.Field("duration", &DestroyThis::duration); }

}  // namespace outpost
