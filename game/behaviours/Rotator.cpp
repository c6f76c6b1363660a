/*
 * Each update advances the clock, samples the curve at that time and adds the result to the
 * object's current yaw.
 */
#include "game/behaviours/Rotator.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace outpost {

// Keys must be in ascending time order, since the first one at or after t ends the search; an
// empty curve gives 0.
float Rotator::Evaluate(float t) const {
  if (curve.empty()) return 0;
  if (t <= curve.front().time) return curve.front().value;
  for (size_t i = 1; i < curve.size(); ++i) {
    const RotatorKey& a = curve[i - 1];
    const RotatorKey& b = curve[i];
    // Keys (0, 0) and (2, 10) give 2.5 at t = 0.5.
    if (t <= b.time) return b.time > a.time ? a.value + (b.value - a.value) * (t - a.time) / (b.time - a.time) : b.value;
  }
  return curve.back().value;
}

void Rotator::OnUpdate() {
  time += GetEngine().GetTime().deltaTime;
  // The yaw the object has now (its heading on the ground), turned on; pitch and roll go.
  const Vec3 f = GetEntity()->LocalRotation() * Vec3::Forward();
  // The factor turns radians into degrees: a forward of (1, 0, 0) gives a yaw of 90.
  float yaw = std::atan2(f.x, f.z) * 57.2957795f;
  const float step = Evaluate(time) * speed;
  // A NaN or infinite step is dropped, as it would spoil the rotation that later frames build on.
  if (std::isfinite(step)) yaw += step;
  GetEntity()->SetLocalRotation(Quat::Euler(0, std::fmod(yaw, 360.0f), 0));
}

void Rotator::Reflect(ClassBuilder<Rotator>& c) {
  c.Field("curve", &Rotator::curve);
  c.Field("speed", &Rotator::speed);
  c.State("time", &Rotator::time);
}

}  // namespace outpost
