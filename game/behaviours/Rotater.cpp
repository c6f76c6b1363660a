/*
 * Start raises the animator flag and schedules ClickedOff to clear it, while every update
 * separately passes this frame's drag to the shared turning helper.
 */
#include "game/behaviours/Rotater.h"

#include "game/behaviours/DragTurn.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"

namespace outpost {

void Rotater::OnStart() {
  if (Animator* a = animator.get()) a->SetBool("Clicked", true);
  Invoke("ClickedOff", duration);
}

void Rotater::OnUpdate() { behaviours::TurnByDrag(*GetEntity(), behaviours::HorizontalDrag(GetEngine()), rotSpeed); }

void Rotater::ClickedOff() {
  LogLine("ABC");
  // The reference is resolved again here, as the animator may have gone during the delay.
  if (Animator* a = animator.get()) a->SetBool("Clicked", false);
}

void Rotater::Reflect(ClassBuilder<Rotater>& c) {
  c.Field("rotSpeed", &Rotater::rotSpeed);
  c.Field("animator", &Rotater::animator);
  c.Field("duration", &Rotater::duration);
  c.Op("ClickedOff", &Rotater::ClickedOff);
}

}  // namespace outpost
