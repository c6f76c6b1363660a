/*
 * Reads the stored accessibility choices and gives callers values that need no further check. A
 * palette outside the range becomes 0, a switch is on only when exactly 1 is stored, and the text
 * size is limited at both ends. Nothing is written back, so an odd stored value is corrected again
 * on each read.
 */
#include "game/core/AccessibilitySettings.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"

namespace outpost {

int StoredPalette(Engine& engine) {
  const int p = engine.Store().GetInt(kPaletteKey);
  if (p >= 0 && p < kPaletteChoices) return p;
  engine.LogOnce(std::string(kPaletteKey) + "/" + std::to_string(p), std::string("AccessibilitySettings: stored \"") +
                                                                         kPaletteKey + "\" " + std::to_string(p) +
                                                                         " is no palette; the standard one is used");
  return 0;
}

bool SubtitlesOn(Engine& engine) { return engine.Store().GetInt(kSubtitlesKey) == 1; }

bool HoldToFireOn(Engine& engine) { return engine.Store().GetInt(kHoldFireKey) == 1; }

int StoredTextSize(Engine& engine) {
  const int stored = engine.Store().GetInt(kTextSizeKey, kTextSizes.front());
  // Relies on kTextSizes being in ascending order. 90 gives 100 and 400 gives 150, while 130 stays
  // although it is no listed step.
  const int size = std::clamp(stored, kTextSizes.front(), kTextSizes.back());
  if (size != stored)
    engine.LogOnce(std::string(kTextSizeKey) + "/" + std::to_string(stored),
                   std::string("AccessibilitySettings: stored \"") + kTextSizeKey + "\" " + std::to_string(stored) +
                       " is outside 100..150; " + std::to_string(size) + " is used");
  return size;
}

}  // namespace outpost
