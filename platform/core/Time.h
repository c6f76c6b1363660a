#pragma once
// Frame time. Game time is scaled (0 while paused); real time is not. Physics runs in fixed
// steps drawn from game time.
#include <cstdint>

namespace outpost {

struct Time {
  double time = 0;               // game time since start, seconds
  double unscaledTime = 0;       // unscaled time since start (long frames clamped), seconds
  double realtimeSinceStartup = 0;  // real time since start, never clamped, seconds
  float deltaTime = 0;           // game time of this frame, seconds
  float unscaledDeltaTime = 0;   // unscaled time of this frame, seconds
  float timeScale = 1;           // 1 normal, 0 paused
  float fixedDeltaTime = 0.02f;  // physics step, seconds; the game may change it
  float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame counts as this long, seconds
  int maxStepsPerFrame = 8;      // physics steps at most per frame; the rest is dropped
  double fixedTime = 0;          // game time of the last physics step, seconds
  uint64_t frameCount = 0;
  bool inFixedStep = false;      // true while the physics steps run: deltaTime reads the step
  bool inFrame = false;          // true from the start of RunFrame to its end
  double frameSeconds = 0;       // the real seconds the last frame was given, unclamped
};

}  // namespace outpost
