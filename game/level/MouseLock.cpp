/*
 * Raises the hidden-pointer flag again on every update.
 */
#include "game/level/MouseLock.h"

namespace outpost {

void MouseLock::OnUpdate() { pointerHidden = true; }

}  // namespace outpost
