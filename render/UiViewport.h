#pragma once
// How reference px map onto the window: one uniform scale from the top-left corner, the one
// the engine's UiScreen gives (the widgets' layout fills the screen up to its edges, so no
// bars are left).
#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScreen.h"

namespace outpost::render {

struct UiViewport {
  float scale = 1;                 // window px per reference px
  float offsetX = 0, offsetY = 0;  // window px of the reference origin

  static UiViewport Of(const UiScreen& screen) {
    UiViewport v;
    v.scale = screen.Scale();
    return v;
  }
  // A window of this size with no cut-outs.
  static UiViewport Fit(float width, float height) {
    UiScreen s;
    s.SetWindow(width, height);
    return Of(s);
  }
  Vec2 ToWindow(Vec2 reference) const { return {offsetX + reference.x * scale, offsetY + reference.y * scale}; }
  Vec2 ToReference(Vec2 window) const { return {(window.x - offsetX) / scale, (window.y - offsetY) / scale}; }
};

}  // namespace outpost::render
