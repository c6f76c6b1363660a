/*
 * Scrolls a content strip sideways by turning a 0..1 position into an offset on the strip's rect.
 * Drags and calls both go through SetNormalizedPosition, which moves the content and then tells
 * the listeners.
 */
#include "platform/ui/ScrollView.h"

#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/ui/UiRect.h"

namespace outpost {

void ScrollView::OnCreate() {
  if (!std::isfinite(horizontalNormalizedPosition)) horizontalNormalizedPosition = 0;
  horizontalNormalizedPosition = Clamp01(horizontalNormalizedPosition);
  ApplyToContent();
}

float ScrollView::ScrollableWidth() const {
  auto* view = GetComponent<UiRect>();
  Entity* strip = content.get();
  auto* stripRect = strip ? strip->GetComponent<UiRect>() : nullptr;
  if (!view || !stripRect) return 0;
  const float extra = stripRect->ScreenRect().w - view->ScreenRect().w;
  // 0 means nothing to scroll, and PointerDrag tests for it before dividing.
  return extra > 0 ? extra : 0;
}

void ScrollView::ApplyToContent() {
  Entity* strip = content.get();
  auto* stripRect = strip ? strip->GetComponent<UiRect>() : nullptr;
  if (!stripRect) return;
  // Taken once, because reading it again after a scroll would count the offset twice.
  if (!haveContentOrigin_) {
    // The content as laid out in the scene shows the left end.
    contentOriginX_ = stripRect->position.x;
    haveContentOrigin_ = true;
  }
  // With origin 20, a strip of 900 in a view of 300 and position 0.5, x becomes 20 - 0.5 * 600 =
  // -280.
  stripRect->position.x = contentOriginX_ - horizontalNormalizedPosition * ScrollableWidth();
}

void ScrollView::SetNormalizedPosition(float position) {
  if (!std::isfinite(position)) {
    LogLine("ScrollView: position on '" + (GetEntity() ? GetEntity()->Path() : std::string("?")) +
            "' ignored: not a number");
    return;
  }
  const float next = Clamp01(position);
  // A drag pushed past either end clamps to the same position, so no listener hears it.
  if (next == horizontalNormalizedPosition) return;
  horizontalNormalizedPosition = next;
  ApplyToContent();
  const auto listeners = listeners_;
  for (const auto& l : listeners) l(horizontalNormalizedPosition);
}

void ScrollView::AddListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

void ScrollView::PointerDown(const PointerEvent&) {}

bool ScrollView::PointerDrag(const PointerEvent& e) {
  if (!horizontal || !IsInteractable()) return false;
  // Over a width of 600, a drag of -60 raises the position by 0.1.
  const float width = ScrollableWidth();
  // Dragging the content left shows more of its right end.
  if (width > 0) SetNormalizedPosition(horizontalNormalizedPosition - e.delta.x / width);
  return true;
}

void ScrollView::Reflect(ClassBuilder<ScrollView>& c) {
  c.Field("content", &ScrollView::content);
  c.Field("horizontalNormalizedPosition", &ScrollView::horizontalNormalizedPosition);
  c.Field("horizontal", &ScrollView::horizontal);
  c.Op("SetNormalizedPosition", &ScrollView::SetNormalizedPosition);
}

}  // namespace outpost
