/*
 * Each enabling starts a coroutine that suspends for the reflected delay and then deactivates its
 * own entity.
 */
#include "game/behaviours/AutoDisabler.h"

namespace outpost {

void AutoDisabler::OnEnable() { StartSequence(HideLater()); }

Sequence AutoDisabler::HideLater() {
  co_await Wait(time);  // game time
  GetEntity()->SetActive(false);
}

void AutoDisabler::Reflect(ClassBuilder<AutoDisabler>& c) { c.Field("time", &AutoDisabler::time); }

}  // namespace outpost
