#pragma once
// The base of widgets that take pointer input (Button, Slider, ScrollView, InputField,
// Toggle). The pointer router (PointerRouter.h) sends presses, drags and releases here.
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace outpost {

struct PointerEvent {
  int pointerId = 0;
  Vec2 position{};       // reference px, top-left origin
  Vec2 pressPosition{};  // where the press began
  Vec2 delta{};          // movement since the previous event, reference px
};

class Selectable : public Component {
 public:
  bool interactable = true;  // false: shown greyed, ignores presses

  // Active in the hierarchy, enabled and interactable.
  bool IsInteractable() const;

  // Pointer hooks, called by the router. Drag returns whether the widget used it.
  virtual void PointerDown(const PointerEvent&) {}
  virtual bool PointerDrag(const PointerEvent&) { return false; }
  // `over`: the release happened over this widget.
  virtual void PointerUp(const PointerEvent&, bool /*over*/) {}
  // The press ended without a release over the widget (another widget took the drag).
  virtual void PointerCancel() {}

  static void Reflect(ClassBuilder<Selectable>& c);
};

}  // namespace outpost
