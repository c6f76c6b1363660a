/*
 * Times a popup's removal by its animation: enabling it reads the length of the current animator
 * state and schedules the object's destruction after that time.
 */
#include "game/combat/FloatingText.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace outpost {

void FloatingText::OnEnable() {
  // An animator set in the scene is kept; the lookup only fills an empty reference.
  if (!animator) animator.Reset(GetComponent<Animator>());
  // Stays 0 without an animator, so that case shares the report and the immediate removal below.
  float seconds = 0;
  if (Animator* a = animator.get())
    seconds = a->CurrentStateLength();
  if (seconds <= 0)
    GetEngine().LogOnce("FloatingText.animator/" + GetEntity()->Name(),
                         "FloatingText.animator: " + GetEntity()->Name() +
                             " plays no clip with a length; the popup goes at the end of the frame");
  GetEngine().Objects().Destroy(GetEntity(), seconds);  // game time
  text.Reset(GetComponentInChildren<Text>(true));
}

void FloatingText::Reflect(ClassBuilder<FloatingText>& c) {
  c.Field("animator", &FloatingText::animator);
  c.State("text", &FloatingText::text);
}

}  // namespace outpost
