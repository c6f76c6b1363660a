#pragma once
// The device's screen as widgets lay out on it. The window (or the browser's canvas) is
// measured in window px; widgets in reference px. One reference px is the same number of
// window px both ways, and the scale is the largest that still gives the safe area (the
// screen less the display's cut-outs: notch, rounded corners, gesture bar) at least the
// 1280×720 reference screen, so a layout made for 1280×720 always fits and a wider or taller
// screen only adds room at the edges. Root widgets lay out in the safe area; a widget with
// `UiRect::bleed` in the whole screen.
//
// Headless, nothing sets it: the screen is the 1280×720 reference itself.
#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace outpost {

// How far in from each side of the window the display hides or the system draws over, window px.
struct SafeInsets {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const SafeInsets&) const = default;
};

class UiScreen {
 public:
  // What the platform reports. A size that is not a positive number is ignored; each inset is
  // kept within 0 and a quarter of its side, so a bad report never leaves no room at all.
  void SetWindow(float width, float height, SafeInsets insets = {});
  void SetInsets(SafeInsets insets) { SetWindow(width_, height_, insets); }

  float WindowWidth() const { return width_; }
  float WindowHeight() const { return height_; }
  const SafeInsets& Insets() const { return insets_; }  // window px, as kept
  float Scale() const { return scale_; }                // window px per reference px

  // The whole window and its safe area, in reference px (top-left origin, y down).
  ScreenRectPx Screen() const { return {0, 0, width_ / scale_, height_ / scale_}; }
  ScreenRectPx SafeArea() const;

  Vec2 ToWindow(Vec2 reference) const { return reference * scale_; }
  Vec2 ToReference(Vec2 window) const { return window * (1.0f / scale_); }

 private:
  float width_ = UiRect::kReferenceWidth, height_ = UiRect::kReferenceHeight;
  SafeInsets insets_{};
  float scale_ = 1;
};

}  // namespace outpost
