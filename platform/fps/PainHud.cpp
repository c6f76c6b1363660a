/*
 * Hits add to a single strength value and each update drains it at a constant rate, so quick hits
 * build up but stop at full strength.
 */
#include "platform/fps/PainHud.h"

#include "platform/core/Engine.h"

namespace outpost {

void PainHud::Flash(float damage) {
  float strength = damageForFullFlash > 0 ? damage / damageForFullFlash : 1.0f;
  // With the defaults, a hit of 10 adds 10 / 25 = 0.4; two give 0.8, which fades in 0.48 s.
  alpha = Clamp01(alpha + Clamp01(strength));
}

void PainHud::OnUpdate() {
  if (alpha <= 0) return;
  float dt = GetEngine().GetTime().deltaTime;
  alpha = fadeSeconds > 0 ? Clamp01(alpha - dt / fadeSeconds) : 0.0f;
}

void PainHud::Reflect(ClassBuilder<PainHud>& c) {
  c.Field("drawEnabled", &PainHud::drawEnabled);
  c.Field("fadeSeconds", &PainHud::fadeSeconds);
  c.Field("damageForFullFlash", &PainHud::damageForFullFlash);
  c.Field("color", &PainHud::color);
  c.State("alpha", &PainHud::alpha);
  c.Op("SetDrawing", &PainHud::SetDrawing);
}

}  // namespace outpost
