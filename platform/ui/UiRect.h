#pragma once
// The layout rectangle of a widget, relative to the rectangle of its parent (the nearest
// ancestor with a UiRect; when there is none, the screen's safe area: UiScreen.h).
//
// Anchors, pivot and position use a y-up frame: anchor (0,0) is the parent's bottom-left
// corner, (1,1) its top-right. The widget spans from the anchorMin point to the anchorMax
// point of the parent, widened by `size`; its pivot sits `position` reference pixels from the
// anchor point (the anchors' span interpolated by the pivot). ScreenRect() turns that into
// screen coordinates with the origin at the top-left corner and y down, which is what
// drawing and pointer hits use.
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace outpost {

// A rectangle in reference pixels: x, y of the top-left corner (y down), width, height.
struct ScreenRectPx {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  bool operator==(const ScreenRectPx&) const = default;
};

class UiRect : public Component {
 public:
  // The reference screen: a landscape phone, in reference pixels.
  static constexpr float kReferenceWidth = 1280;
  static constexpr float kReferenceHeight = 720;

  Vec2 anchorMin{0.5f, 0.5f};  // parent fraction, y up
  Vec2 anchorMax{0.5f, 0.5f};  // parent fraction, y up
  Vec2 pivot{0.5f, 0.5f};      // own fraction, y up
  Vec2 position{};             // pivot offset from the anchor point, reference px, y up
  Vec2 size{100, 100};         // reference px, added to the anchors' span
  bool bleed = false;          // laid out in the whole screen, under its cut-outs too (backdrops, shades)

  // The rectangle on the reference screen (top-left origin, y down).
  ScreenRectPx ScreenRect() const;
  // The rectangle of whatever this rect is laid out in: the parent's rect, the screen's safe
  // area, or the whole screen for a bleeding rect.
  ScreenRectPx ParentRect() const;

  static void Reflect(ClassBuilder<UiRect>& c);
};

}  // namespace outpost
