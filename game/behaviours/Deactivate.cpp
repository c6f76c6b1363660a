/*
 * The first update after an enabling queues Deavting through Invoke, using the name Reflect
 * registers for it.
 */
#include "game/behaviours/Deactivate.h"

namespace outpost {

void Deactivate::OnUpdate() {
  if (scheduled_) return;
  scheduled_ = true;
  Invoke("Deavting", kDelay);
}

void Deactivate::Deavting() { GetEntity()->SetActive(false); }

void Deactivate::Reflect(ClassBuilder<Deactivate>& c) { c.Op("Deavting", &Deactivate::Deavting); }

}  // namespace outpost
