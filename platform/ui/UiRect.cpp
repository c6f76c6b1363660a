/*
 * Resolves a widget's rectangle on demand by climbing to the nearest ancestor with a UiRect, whose
 * own rectangle is resolved the same way. Nothing is cached, so a moved parent shows in the next
 * call.
 */
#include "platform/ui/UiRect.h"

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/ui/UiScreen.h"

namespace outpost {

ScreenRectPx UiRect::ParentRect() const {
  Entity* e = GetEntity();
  if (!bleed)
    for (Entity* p = e ? e->Parent() : nullptr; p; p = p->Parent())
      if (auto* r = p->GetComponent<UiRect>()) return r->ScreenRect();
  // Reached by root widgets and by bleeding ones, which skip their ancestors; without a screen
  // object both get the reference size.
  const UiScreen* screen = HasEngine() ? GetEngine().Find<UiScreen>() : nullptr;
  if (!screen) return {0, 0, kReferenceWidth, kReferenceHeight};
  return bleed ? screen->Screen() : screen->SafeArea();
}

ScreenRectPx UiRect::ScreenRect() const {
  const ScreenRectPx parent = ParentRect();
  // Work in the parent's y-up frame: origin at its bottom-left corner.
  const float minX = anchorMin.x * parent.w, maxX = anchorMax.x * parent.w;
  const float minY = anchorMin.y * parent.h, maxY = anchorMax.y * parent.h;
  const float w = (maxX - minX) + size.x;
  const float h = (maxY - minY) + size.y;
  const float pivotX = minX + (maxX - minX) * pivot.x + position.x;
  const float pivotY = minY + (maxY - minY) * pivot.y + position.y;
  const float left = pivotX - pivot.x * w;
  // With the default anchors, pivot and size in a 1280 by 720 parent, the pivot is at (640, 360),
  // so left is 590 and bottom 310.
  const float bottom = pivotY - pivot.y * h;
  // Back to the screen frame: top-left origin, y down.
  return {parent.x + left, parent.y + parent.h - (bottom + h), w, h};
}

void UiRect::Reflect(ClassBuilder<UiRect>& c) {
  c.Field("anchorMin", &UiRect::anchorMin);
  c.Field("anchorMax", &UiRect::anchorMax);
  c.Field("pivot", &UiRect::pivot);
  c.Field("position", &UiRect::position);
  c.Field("size", &UiRect::size);
  c.Field("bleed", &UiRect::bleed);
}

}  // namespace outpost
