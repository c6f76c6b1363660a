#pragma once
// A horizontal scroll view: its own rect is the viewport, `content` the wider strip inside
// it. The normalized position runs from 0 (left end of the content showing) to 1 (right end).
#include <functional>
#include <vector>

#include "platform/ui/Selectable.h"

namespace outpost {

class Entity;

class ScrollView : public Selectable {
 public:
  void OnCreate() override;

  Ref<Entity> content;                    // the scrolled strip (an object with a UiRect)
  float horizontalNormalizedPosition = 0;  // 0..1
  bool horizontal = true;                  // scrolls on horizontal drags

  // Holds the position within 0..1, moves the content, notifies listeners on a change.
  // A value that is not a number is logged and ignored.
  void SetNormalizedPosition(float position);
  // How far the content is wider than the viewport, reference px (0 when it is not).
  float ScrollableWidth() const;
  void AddListener(std::function<void(float)> listener);

  void PointerDown(const PointerEvent& e) override;
  bool PointerDrag(const PointerEvent& e) override;

  static void Reflect(ClassBuilder<ScrollView>& c);

 private:
  void ApplyToContent();
  bool haveContentOrigin_ = false;
  float contentOriginX_ = 0;  // the content's position.x at position 0, reference px
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace outpost
