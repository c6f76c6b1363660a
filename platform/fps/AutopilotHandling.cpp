#include "platform/fps/AutopilotHandling.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
#include "platform/fps/FpsQueries.h"

namespace outpost::autopilot {

namespace {

// The melee sweep is a sphere of this radius along the view (WeaponHolder).
constexpr float kSweepRadius = 0.2f;

// The share of a shot's spread square [o - s, o + s] that falls on a target [-a, a], on one
// axis, degrees.
float AxisChance(float o, float s, float a) {
  if (s < 1e-3f) return std::fabs(o) <= a ? 1.0f : 0.0f;
  float lo = std::max(o - s, -a), hi = std::min(o + s, a);
  return std::max(0.0f, hi - lo) / (2 * s);
}

}  // namespace

float HitChance(float offYaw, float offPitch, float halfWidth, float halfHeight, float distance, const Handling& h) {
  float d = std::max(distance, 0.1f);
  float widen = h.melee ? kSweepRadius : 0.0f;
  float aw = std::atan((halfWidth + widen) / d) * kRadToDeg;
  float ah = std::atan((halfHeight + widen) / d) * kRadToDeg;
  float p = AxisChance(offYaw, h.spread, aw) * AxisChance(offPitch, h.spread, ah);
  return p;
}

Handling HandlingOf(const WeaponDefinition* def, float preferredRange) {
  Handling h;
  if (!def) return h;
  h.melee = def->kind == WeaponKind::Melee;
  h.automatic = def->automatic;
  h.magazine = def->kind == WeaponKind::Gun && def->magazine > 0;
  h.spread = h.melee ? 0.0f : std::max(0.0f, def->spread);
  h.pellets = std::max(1, def->pellets);
  if (h.melee) {
    h.reach = def->meleeReach > 0 ? def->meleeReach : 1.5f;
    h.effectiveRange = h.reach;
    h.fightRange = 0.6f * h.reach;
    return h;
  }
  h.reach = def->range > 0 ? def->range : kShotUnlimited;
  // The farthest distance at which a settled shot still lands on the body half of the time
  // (a shotgun: two of its pellets on average).
  float limit = std::min(h.reach, 100.0f);
  float share = h.pellets > 1 ? std::min(0.5f, 2.0f / static_cast<float>(h.pellets)) : 0.5f;
  h.effectiveRange = 2;
  for (float d = 2; d <= limit; d += 0.5f) {
    if (HitChance(0, 0, kBodyHalfWidth, kBodyHalfHeight, d, h) < share) break;
    h.effectiveRange = d;
  }
  // Soldiers hit less the farther they are: fight as far off as the weapon still hits well.
  h.fightRange = Clamp(h.effectiveRange, 3.0f, std::max(3.0f, preferredRange));
  return h;
}

}  // namespace outpost::autopilot
