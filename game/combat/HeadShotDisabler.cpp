/*
 * Switches off the object it sits on when its one registered operation is called.
 */
#include "game/combat/HeadShotDisabler.h"

namespace outpost {

void HeadShotDisabler::HeadShotDisabler_() { GetEntity()->SetActive(false); }

void HeadShotDisabler::Reflect(ClassBuilder<HeadShotDisabler>& c) {
  c.Op("HeadShotDisabler_", &HeadShotDisabler::HeadShotDisabler_);
}

}  // namespace outpost
