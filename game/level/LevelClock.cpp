/*
 * Shows the timer only while the placement manager is enabled and active, and rewrites the label
 * only when the whole second changes.
 */
#include "game/level/LevelClock.h"

#include <cmath>
#include <cstdio>

#include "game/level/LevelPlacementManager.h"
#include "platform/ui/Text.h"

namespace outpost {

void LevelClock::OnUpdate() {
  LevelPlacementManager* lpm = LPM.get();
  const bool running = lpm && lpm->Enabled() && lpm->GetEntity()->ActiveInHierarchy();
  if (clock && clock->ActiveSelf() != running) clock->SetActive(running);
  if (!running || !clockText) return;
  // NaN, infinity and negative values become 0, because converting a non-finite float to int is
  // undefined.
  const float s = std::isfinite(lpm->secondsCount) ? std::max(0.0f, lpm->secondsCount) : 0.0f;
  // 2 minutes and 5.7 seconds give 125 here and "2:05" on the label.
  const int whole = lpm->minuteCount * 60 + static_cast<int>(s);
  if (whole == shownSeconds) return;
  shownSeconds = whole;
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%d:%02d", lpm->minuteCount, static_cast<int>(s) % 60);
  clockText->SetText(buffer);
}

void LevelClock::Reflect(ClassBuilder<LevelClock>& c) {
  c.Field("LPM", &LevelClock::LPM);
  c.Field("clockText", &LevelClock::clockText);
  c.Field("clock", &LevelClock::clock);
  c.State("shownSeconds", &LevelClock::shownSeconds);
}

}  // namespace outpost
