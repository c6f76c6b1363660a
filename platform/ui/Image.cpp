/*
 * Keeps the fill amount drawable: OnCreate repairs the loaded value and SetFillAmount checks later
 * ones. Code that writes the public field directly gets neither check.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"

namespace outpost {

void Image::OnCreate() {
  // Scene data may hold any number; keep what is drawn within 0..1.
  if (!std::isfinite(fillAmount)) fillAmount = 1;
  fillAmount = Clamp01(fillAmount);
}

void Image::SetFillAmount(float amount) {
  // Tested before clamping, because infinity would otherwise pass as a full bar. The old amount
  // stays.
  if (!std::isfinite(amount)) {
    LogLine("Image: fillAmount on '" + (GetEntity() ? GetEntity()->Path() : std::string("?")) +
            "' ignored: not a number");
    return;
  }
  // 1.3 is stored as 1, without a log line.
  fillAmount = Clamp01(amount);
}

void Image::Reflect(ClassBuilder<Image>& c) {
  c.Field("sprite", &Image::sprite);
  c.Field("color", &Image::color);
  c.Field("fillAmount", &Image::fillAmount);
  c.Field("fillMethod", &Image::fillMethod);
  c.Field("raycastTarget", &Image::raycastTarget);
  c.Op("SetFillAmount", &Image::SetFillAmount);
  c.Op("SetSprite", &Image::SetSprite);
}

}  // namespace outpost
