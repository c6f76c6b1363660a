#pragma once
// An on/off switch; a press (release over it) flips it.
#include <functional>
#include <vector>

#include "platform/ui/Binding.h"
#include "platform/ui/Selectable.h"

namespace outpost {

class Toggle : public Selectable {
 public:
  bool isOn = false;
  std::vector<Binding> onValueChanged;  // an empty arg receives the new state

  // Sets the state; notifies (bindings, then listeners) only on a change.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn = on; }
  // Flips the state if the toggle can be pressed; returns whether it could.
  bool Press();
  void AddListener(std::function<void(bool)> listener);

  void PointerUp(const PointerEvent&, bool over) override;

  static void Reflect(ClassBuilder<Toggle>& c);

 private:
  void PressOp() { Press(); }
  std::vector<std::function<void(bool)>> listeners_;
};

}  // namespace outpost
