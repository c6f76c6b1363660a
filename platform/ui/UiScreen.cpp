/*
 * Fits the reference layout into the window's safe area and converts that area to reference
 * pixels.
 */
#include "platform/ui/UiScreen.h"

#include <algorithm>
#include <cmath>

namespace outpost {
namespace {

float Inset(float value, float side) {
  if (!std::isfinite(value) || value < 0) return 0;
  return std::min(value, side * 0.25f);
}

}  // namespace

void UiScreen::SetWindow(float width, float height, SafeInsets insets) {
  if (std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0) {
    width_ = width;
    height_ = height;
  }
  // Clamped after the size is stored, since each limit is a quarter of the new side.
  insets_ = {Inset(insets.left, width_), Inset(insets.top, height_), Inset(insets.right, width_),
             Inset(insets.bottom, height_)};
  const float safeW = width_ - insets_.left - insets_.right, safeH = height_ - insets_.top - insets_.bottom;
  // A 2400 by 1080 window without insets gives min(1.875, 1.5) = 1.5, hence 1600 by 720 reference
  // pixels.
  scale_ = std::min(safeW / UiRect::kReferenceWidth, safeH / UiRect::kReferenceHeight);
  if (!(scale_ > 0)) scale_ = 1;
}

ScreenRectPx UiScreen::SafeArea() const {
  return {insets_.left / scale_, insets_.top / scale_, (width_ - insets_.left - insets_.right) / scale_,
          (height_ - insets_.top - insets_.bottom) / scale_};
}

}  // namespace outpost
