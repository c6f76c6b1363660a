/*
 * Each update hands over to the input tape's in-frame playback.
 */
#include "platform/input/ReplayPilot.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace outpost {

void ReplayPilot::OnUpdate() { GetEngine().Get<Input>().Tape().PlayInFrame(); }

}  // namespace outpost
