/*
 * Start shows the normal material and sets up a repeating call to Flip, which swaps the name held
 * in `material`.
 */
#include "game/behaviours/materialChanger.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace outpost {

void materialChanger::OnStart() {
  material = origional;
  float every = delay;
  // The finite test is needed because NaN compares false with the minimum and would slip through.
  // The `delay` field itself keeps its value.
  if (!std::isfinite(every) || every < kShortestDelay) {
    GetEngine().LogOnce("materialChanger.delay/" + GetEntity()->Path(),
                        "materialChanger.delay: " + std::to_string(delay) + " on " + GetEntity()->Path() +
                            " is too short; it flips every " + std::to_string(kShortestDelay) + " s");
    every = kShortestDelay;
  }
  InvokeRepeating("Flip", every, every);
}

// Any value other than FadeMaterial flips to FadeMaterial, so the first flip always shows it.
void materialChanger::Flip() { material = material == FadeMaterial ? origional : FadeMaterial; }

void materialChanger::Reflect(ClassBuilder<materialChanger>& c) {
  c.Field("delay", &materialChanger::delay);
  c.Field("origional", &materialChanger::origional);
  c.Field("FadeMaterial", &materialChanger::FadeMaterial);
  c.State("material", &materialChanger::material);
  c.Op("Flip", &materialChanger::Flip);
}

}  // namespace outpost
