#pragma once
// A button that reports being held: `onDown` runs when a pointer goes down on it, `onUp` when
// that pointer lifts (over the button or not), when the press is cancelled, or when the button
// goes away while held (it was hidden under the finger). Only while it can be pressed (active
// in the hierarchy, enabled, interactable) does a pointer take hold of it. The console holds
// and lets go with the bound operations "Down" and "Up".
#include <vector>

#include "platform/ui/Binding.h"
#include "platform/ui/Selectable.h"

namespace outpost {

class HoldButton : public Selectable {
 public:
  void OnDisable() override { Release(); }

  std::vector<Binding> onDown;  // run in order when the hold begins
  std::vector<Binding> onUp;    // run in order when it ends

  bool held = false;  // a pointer holds it now (state)

  // Begins a hold if the button can be pressed and is not held; returns whether it began.
  bool Hold();
  // Ends the hold, if any.
  void Release();

  void PointerDown(const PointerEvent&) override { Hold(); }
  void PointerUp(const PointerEvent&, bool) override { Release(); }
  void PointerCancel() override { Release(); }

  static void Reflect(ClassBuilder<HoldButton>& c);

 private:
  void DownOp() { Hold(); }
};

}  // namespace outpost
