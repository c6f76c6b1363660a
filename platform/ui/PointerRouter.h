#pragma once
// Device-independent pointer routing: presses, drags and releases at screen points (reference
// pixels, top-left origin) go to widgets. A press hits the top-most widget whose rect holds
// the point — canvases by sortingOrder, then later in the hierarchy over earlier — among
// active objects under a screen-space Canvas that carry a Selectable, or an Image with
// raycastTarget. The press goes to the nearest Selectable at or above the hit object.
//
// A Button is pressed on release over it; a Slider follows the drag; a drag of more than
// kDragThreshold inside a ScrollView scrolls it and cancels the press of a button inside.
#include <unordered_map>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace outpost {

class Engine;
class Entity;
class Selectable;
class ScrollView;

class PointerRouter {
 public:
  static constexpr float kDragThreshold = 10;  // reference px before a drag starts scrolling

  // The object hit at `point` (top-most), or nullptr.
  static Entity* HitTest(Engine& engine, Vec2 point);
  // The Selectable that would take a press at `point`, or nullptr.
  static Selectable* SelectableAt(Engine& engine, Vec2 point);

  // Returns whether the press landed on a widget (any hit object, interactive or not).
  bool Down(Engine& engine, int pointerId, Vec2 point);
  void Move(Engine& engine, int pointerId, Vec2 point);
  void Up(Engine& engine, int pointerId, Vec2 point);
  // Forgets every pointer (a scene switch, the application paused).
  void CancelAll();

 private:
  struct Pointer {
    Ref<Selectable> pressed;   // took the press
    Ref<ScrollView> scroller;  // the scroll view around the press, if any
    Vec2 pressPosition{};
    Vec2 last{};
    bool scrolling = false;
  };
  std::unordered_map<int, Pointer> pointers_;
};

}  // namespace outpost
