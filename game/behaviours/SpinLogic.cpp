#include "game/behaviours/SpinLogic.h"

#include <algorithm>

#include "game/behaviours/DragTurn.h"
#include "platform/core/Math.h"

namespace outpost {

void SpinLogic::OnUpdate() {
  // The ease towards 0.5 in steps of 0.05 keeps it at 0.5.
  if (f_difX < 0.5f) f_difX = std::min(0.5f, f_difX + 0.05f);
  else if (f_difX > 0.5f) f_difX = std::max(0.5f, f_difX - 0.05f);
  Entity* e = GetEntity();
  // While dragged (and only while enabled, which this per-frame step already is) it turns
  // like the other showcase models.
  behaviours::TurnByDrag(*e, behaviours::HorizontalDrag(GetEngine()), rotSpeed);
  e->SetLocalRotation(e->LocalRotation() *
                      Quat::AngleAxis(f_difX * static_cast<float>(i_direction) * 1.1f, Vec3{0, -1, 0}));
}

void SpinLogic::Reflect(ClassBuilder<SpinLogic>& c) {
  c.State("f_difX", &SpinLogic::f_difX);
  c.State("i_direction", &SpinLogic::i_direction);
  c.State("rotSpeed", &SpinLogic::rotSpeed);
}

}  // namespace outpost
