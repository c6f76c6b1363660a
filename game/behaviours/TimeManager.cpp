#include "game/behaviours/TimeManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace outpost {

void TimeManager::OnUpdate() {
  Time& t = GetEngine().GetTime();
  // The pause menu stopping the game during a slow motion ends the slow motion: the game
  // stays paused until the player resumes it.
  if (slowing_ && t.timeScale <= 0) {
    slowing_ = false;
    t.fixedDeltaTime = kPhysicsStep;
    SetEnabled(false);
    return;
  }
  // A length of 0 or less (or no number) is an instant return to normal speed.
  const float rate = slowdownLength > 0 && std::isfinite(slowdownLength) ? 1 / slowdownLength : 1e9f;
  t.timeScale = std::clamp(t.timeScale + rate * t.unscaledDeltaTime, 0.0f, 1.0f);
  // The physics step follows the scale so slowed bodies still move smoothly; at normal
  // speed it is the normal step again.
  t.fixedDeltaTime = std::max(t.timeScale, slowdownFactor > 0 ? slowdownFactor : 0.01f) * kPhysicsStep;
  if (slowing_ && t.timeScale >= 1) {
    slowing_ = false;
    t.fixedDeltaTime = kPhysicsStep;
    SetEnabled(false);
  }
}

void TimeManager::DoSlowmotion() {
  Time& t = GetEngine().GetTime();
  const float factor = std::isfinite(slowdownFactor) ? std::clamp(slowdownFactor, 0.0f, 1.0f) : 1.0f;
  // A paused game stays paused: slow motion never starts the clock.
  if (t.timeScale <= 0) return;
  t.timeScale = std::min(t.timeScale, factor);
  t.fixedDeltaTime = std::max(t.timeScale, 0.01f) * kPhysicsStep;
  slowing_ = true;
  SetEnabled(true);
}

void TimeManager::Reflect(ClassBuilder<TimeManager>& c) {
  c.Field("slowdownFactor", &TimeManager::slowdownFactor);
  c.Field("slowdownLength", &TimeManager::slowdownLength);
  c.Op("DoSlowmotion", &TimeManager::DoSlowmotion);
}

}  // namespace outpost
