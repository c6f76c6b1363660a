/*
 * Each update passes this frame's drag to the shared helper: +50 px at speed 60 turns -30 degrees.
 */
#include "game/behaviours/rotateWithTouch.h"

#include "game/behaviours/DragTurn.h"

namespace outpost {

void rotateWithTouch::OnUpdate() { behaviours::TurnByDrag(*GetEntity(), behaviours::HorizontalDrag(GetEngine()), rotSpeed); }

void rotateWithTouch::Reflect(ClassBuilder<rotateWithTouch>& c) { c.State("rotSpeed", &rotateWithTouch::rotSpeed); }

}  // namespace outpost
