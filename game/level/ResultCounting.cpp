#include "game/level/ResultCounting.h"

#include <cmath>

#include "game/level/LevelPlacementManager.h"
#include "game/core/LabelNumber.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace outpost::result_counting {

Sequence CountUp(Ref<Text> label, int amount, int step, std::string who, std::function<void()> perStep) {
  if (step <= 0) co_return;
  for (int i = 0; i < amount; i += step) {
    co_await WaitRealtime(kStepSeconds);  // real time: the result screens count on a paused game
    if (!label) co_return;
    int shown = 0;
    if (!ParseLabel(*label, shown)) {
      LogLine(who + ": the label shows \"" + label->GetText() + "\", not a whole number; counting stopped");
      co_return;
    }
    label->SetText(std::to_string(shown + step));
    if (perStep) perStep();
  }
}

std::string TimeText(const LevelPlacementManager& lpm) {
  // nearbyint follows the default rounding mode: to nearest, halves to even.
  const long seconds = static_cast<long>(std::nearbyint(lpm.secondsCount));
  return std::to_string(lpm.minuteCount) + " : " + std::to_string(seconds);
}

}  // namespace outpost::result_counting
