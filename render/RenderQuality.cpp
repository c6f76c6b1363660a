/*
 * Starts from the high preset and overrides each field whose key is found in the settings store.
 * Corrections to out-of-range numbers go into the returned value only; the stored ones stay as
 * they are. The mip choice has no key and follows from the final scale.
 */
#include "render/RenderQuality.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"

namespace outpost::render {

RenderQuality RenderQuality::FromStore(Engine& engine) {
  RenderQuality q = High();
  SettingsStore& store = engine.Store();
  if (auto s = store.FindInt(kShadowsKey)) q.shadows = *s != 0;
  if (auto p = store.FindInt(kRenderScaleKey)) {
    int percent = *p;
    if (percent < kMinScalePercent || percent > kMaxScalePercent) {
      // The value is part of the key, so a different bad percentage gets its own message.
      engine.LogOnce("RenderQuality.scale." + std::to_string(percent),
                     std::string("RenderQuality: stored ") + kRenderScaleKey + " " + std::to_string(percent) +
                         " is outside 50..100; drawn at " +
                         std::to_string(percent < kMinScalePercent ? kMinScalePercent : kMaxScalePercent) + "%");
      percent = percent < kMinScalePercent ? kMinScalePercent : kMaxScalePercent;
    }
    // A stored 75 becomes 0.75, which also turns smoothMips off below.
    q.renderScale = static_cast<float>(percent) / 100.0f;
  }
  if (auto f = store.FindInt(kMaxFpsKey)) {
    if (*f < 0 || *f > 1000) {
      engine.LogOnce("RenderQuality.fps." + std::to_string(*f),
                     std::string("RenderQuality: stored ") + kMaxFpsKey + " " + std::to_string(*f) +
                         " is outside 0..1000; no cap");
      // Unlike the scale, this is not clamped to the nearest limit: -5 and 2000 both become 0.
      q.maxFps = 0;
    } else {
      q.maxFps = *f;
    }
  }
  // Below full resolution the frame is already the cheap one: the nearest mip level too.
  q.smoothMips = q.renderScale >= 0.99f;
  return q;
}

}  // namespace outpost::render
