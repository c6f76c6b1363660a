#pragma once
// The turn of a model dragged with a finger (the armoury's and the menu's showcase models):
// while a finger that did not start on a widget moves, the model turns about the world's
// vertical by -(horizontal drag x speed) degrees, the drag counted in hundreds of reference
// pixels (a 100 px swipe at speed 60 turns 60 degrees).
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace outpost::behaviours {

inline constexpr float kDragUnitPixels = 100;

// The horizontal drag of this frame, in drag units (0 when no finger drags).
inline float HorizontalDrag(Engine& engine) {
  float px = 0;
  for (const Touch& t : engine.Get<Input>().Touches())
    if (t.phase == TouchPhase::Moved && !t.overWidget) px += t.deltaPosition.x;
  return px / kDragUnitPixels;
}

inline void TurnByDrag(Entity& e, float drag, float speed) {
  if (drag == 0) return;
  e.SetRotation(Quat::AngleAxis(-drag * speed, Vec3::Up()) * e.Rotation());
}

}  // namespace outpost::behaviours
