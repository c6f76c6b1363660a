/*
 * Sets time scale to 1, not to a remembered earlier value.
 */
#include "game/armoury/RewardedVideoToRefileHealtScript.h"

#include "platform/core/Engine.h"

namespace outpost {

void RewardedVideoToRefileHealtScript::OnDisable() { GetEngine().GetTime().timeScale = 1; }

}  // namespace outpost
