#pragma once
// A push button. A press runs the configured bindings, then the C++ listeners, in order —
// but only while the button can be pressed (active in the hierarchy, enabled, interactable).
// The console presses with the bound operation "Press"; a finger presses by releasing over
// the button (PointerRouter).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Selectable.h"

namespace outpost {

class Button : public Selectable {
 public:
  std::vector<Binding> onClick;                // run in order on each press
  std::string pressedSprite;                   // drawn while held; empty keeps the picture
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};  // tint while not interactable

  bool pressed = false;  // held down by a pointer right now (drawing)

  bool CanPress() const { return IsInteractable(); }
  // Runs the bindings and listeners if the button can be pressed; returns whether it could.
  bool Press();
  void AddListener(std::function<void()> listener);
  void RemoveAllListeners();

  void PointerDown(const PointerEvent&) override;
  void PointerUp(const PointerEvent&, bool over) override;
  void PointerCancel() override { pressed = false; }
  void OnDisable() override { pressed = false; }

  static void Reflect(ClassBuilder<Button>& c);

 private:
  void PressOp() { Press(); }
  std::vector<std::function<void()>> listeners_;
};

}  // namespace outpost
