#pragma once
// How the 1280×720 reference screen sits in the window: scaled uniformly to fit and centred,
// so the layout of a landscape phone keeps its proportions on any window (bars fill the rest).
#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace outpost::render {

struct UiViewport {
  float scale = 1;             // window px per reference px
  float offsetX = 0, offsetY = 0;  // window px of the reference screen's top-left corner

  static UiViewport Fit(float width, float height) {
    UiViewport v;
    float sx = width / UiRect::kReferenceWidth, sy = height / UiRect::kReferenceHeight;
    v.scale = sx < sy ? sx : sy;
    if (v.scale <= 0) v.scale = 1;
    v.offsetX = (width - UiRect::kReferenceWidth * v.scale) * 0.5f;
    v.offsetY = (height - UiRect::kReferenceHeight * v.scale) * 0.5f;
    return v;
  }
  Vec2 ToWindow(Vec2 reference) const { return {offsetX + reference.x * scale, offsetY + reference.y * scale}; }
  Vec2 ToReference(Vec2 window) const { return {(window.x - offsetX) / scale, (window.y - offsetY) / scale}; }
};

}  // namespace outpost::render
