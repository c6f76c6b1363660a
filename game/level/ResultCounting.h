#pragma once
// The counting-up display of the result screens: a number label rises by `step` every 0.05 s
// of real time (so it runs on a paused game) until `amount` is reached. The stored values are
// written in full before it starts; this is display only.
#include <functional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace outpost {

class Text;
class LevelPlacementManager;

namespace result_counting {

inline constexpr double kStepSeconds = 0.05;  // real time between two steps

// i = 0; while i < amount: wait; label += step; i += step. A label that does not hold a
// decimal integer stops the counting at its first step (logged under `who`).
Sequence CountUp(Ref<Text> label, int amount, int step, std::string who, std::function<void()> perStep = {});

// "M : S": the level timer's minutes, and its seconds rounded to the nearest whole number
// (halves to the even neighbour).
std::string TimeText(const LevelPlacementManager& lpm);

}  // namespace result_counting
}  // namespace outpost
