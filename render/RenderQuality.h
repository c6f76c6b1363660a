#pragma once
// The player's graphics choice: sun shadows on or off, the share of the window's pixels the 3D
// pass draws (the interface is always drawn at full resolution) and a cap on frames a second.
// It lives in the settings store under the keys below, written by the settings screen, and is
// read every frame, so a change shows at once. Two presets are what the benchmarks measure.
#include "platform/core/Math.h"

namespace outpost {
class Engine;
}

namespace outpost::render {

struct RenderQuality {
  bool shadows = true;
  float renderScale = 1.0f;  // 0.5..1 of the window's width and height
  int maxFps = 60;           // 0: no cap
  bool smoothMips = true;    // blend between mip levels (trilinear); the low preset takes the nearest

  static constexpr const char* kShadowsKey = "gfxShadows";        // int: 1 on, 0 off
  static constexpr const char* kRenderScaleKey = "gfxRenderScale";  // int: percent, 50..100
  static constexpr const char* kMaxFpsKey = "gfxMaxFps";          // int: 0 (none), 30 or 60...
  static constexpr int kMinScalePercent = 50, kMaxScalePercent = 100;

  static RenderQuality Low() { return {false, 0.5f, 30, false}; }
  static RenderQuality High() { return {true, 1.0f, 60, true}; }
  // The stored choice; keys not written yet take the high preset's values. A stored value out
  // of range is brought into it (logged once).
  static RenderQuality FromStore(Engine& engine);
};

}  // namespace outpost::render
