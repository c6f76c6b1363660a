/*
 * Keeps a slider's value inside its range and turns pointer positions into values. A press or drag
 * runs through FollowPointer into SetValue, which constrains, stores and then notifies. Creation
 * takes the quiet path, so a value corrected at load reaches no binding or listener.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/ui/UiRect.h"

namespace outpost {

void Slider::OnCreate() {
  // Scene data may hold a value outside the range; hold it in quietly.
  SetValueWithoutNotify(std::isfinite(value) ? value : minValue);
}

float Slider::Constrain(float v) const {
  // A range given the wrong way round is still a range.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  float out = Clamp(v, lo, hi);
  if (wholeNumbers) {
    out = std::round(out);
    // Rounding may step outside a range with fractional ends.
    if (out < lo) out = std::ceil(lo);
    // With whole numbers in a range of 0.4 to 2.6, 2.6 rounds to 3 and comes back to 2, while 0.4
    // rounds to 0 and goes up to 1.
    if (out > hi) out = std::floor(hi);
  }
  return out;
}

void Slider::SetValueWithoutNotify(float v) {
  if (!std::isfinite(v)) return;
  value = Constrain(v);
}

void Slider::SetValue(float v) {
  if (!std::isfinite(v)) {
    LogLine("Slider: value on '" + (GetEntity() ? GetEntity()->Path() : std::string("?")) +
            "' ignored: not a number");
    return;
  }
  const float next = Constrain(v);
  // Compared after constraining, so dragging on past an end of the track does not notify again.
  if (next == value) return;
  value = next;
  if (Entity* self = GetEntity()) {
    const OpArg arg(value);
    InvokeBindings(GetEngine(), *self, onValueChanged, &arg);
  }
  // A copy is walked, so a listener may add or clear listeners during the call.
  const auto listeners = listeners_;
  for (const auto& l : listeners) l(value);
}

float Slider::NormalizedValue() const {
  const float span = maxValue - minValue;
  // A reversed range works too, as both signs cancel: from 10 to 0, a value of 7.5 gives -2.5 /
  // -10 = 0.25.
  return span == 0 ? 0 : Clamp01((value - minValue) / span);
}

void Slider::AddListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }
void Slider::RemoveAllListeners() { listeners_.clear(); }

void Slider::FollowPointer(Vec2 p) {
  auto* rect = GetComponent<UiRect>();
  if (!rect || !IsInteractable()) return;
  const ScreenRectPx r = rect->ScreenRect();
  if (r.w <= 0) return;
  const float t = Clamp01((p.x - r.x) / r.w);
  SetValue(minValue + t * (maxValue - minValue));
}

void Slider::PointerDown(const PointerEvent& e) { FollowPointer(e.position); }

bool Slider::PointerDrag(const PointerEvent& e) {
  FollowPointer(e.position);
  return true;
}

void Slider::Reflect(ClassBuilder<Slider>& c) {
  c.Field("minValue", &Slider::minValue);
  c.Field("maxValue", &Slider::maxValue);
  c.Field("value", &Slider::value);
  c.Field("wholeNumbers", &Slider::wholeNumbers);
  c.Field("onValueChanged", &Slider::onValueChanged);
  c.Op("SetValue", &Slider::SetValue);
}

}  // namespace outpost
