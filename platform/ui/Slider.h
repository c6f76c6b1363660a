#pragma once
// A horizontal slider from minValue (left) to maxValue (right).
#include <functional>
#include <vector>

#include "platform/ui/Binding.h"
#include "platform/ui/Selectable.h"

namespace outpost {

class Slider : public Selectable {
 public:
  void OnCreate() override;

  float minValue = 0;
  float maxValue = 1;
  float value = 0;               // within minValue..maxValue
  bool wholeNumbers = false;     // values are rounded to whole numbers
  std::vector<Binding> onValueChanged;  // an empty arg receives the new value

  // Clamps to the range, rounds when wholeNumbers, and notifies (bindings, then listeners)
  // only when the value changed. A value that is not a number is logged and ignored.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float Value() const { return value; }
  // Position of the value within the range, 0..1 (0 when the range is empty).
  float NormalizedValue() const;
  void AddListener(std::function<void(float)> listener);
  void RemoveAllListeners();

  void PointerDown(const PointerEvent& e) override;
  bool PointerDrag(const PointerEvent& e) override;

  static void Reflect(ClassBuilder<Slider>& c);

 private:
  float Constrain(float v) const;
  void FollowPointer(Vec2 p);
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace outpost
