#include "platform/fps/CrosshairTracker.h"

#include <algorithm>

#include "platform/ai/TeamMember.h"
#include "platform/core/Engine.h"
#include "platform/fps/FpsCamera.h"
#include "platform/fps/FpsInput.h"
#include "platform/fps/FpsQueries.h"
#include "platform/fps/WeaponHolder.h"

namespace outpost {

float CrosshairTracker::ReachFor(const std::string& weapon) const {
  for (const WeaponReach& r : reachByWeapon)
    if (r.weapon == weapon) return r.reach;
  return defaultReach;
}

void CrosshairTracker::SetReach(const std::string& weapon, float reach) {
  for (WeaponReach& r : reachByWeapon)
    if (r.weapon == weapon) {
      r.reach = reach;
      return;
    }
  reachByWeapon.push_back({weapon, reach});
}

void CrosshairTracker::SetAutoFire(bool on) {
  if (autoFire == on) return;
  autoFire = on;
  if (on) {
    KeepPulling();
  } else if (isTracking) {
    if (auto* input = GetComponent<FpsInput>()) input->FireRelease();
  }
}

void CrosshairTracker::Stop() {
  bool was = isTracking;
  isTracking = false;
  tracked.Reset();
  if (!was) return;
  if (autoFire)
    if (auto* input = GetComponent<FpsInput>()) input->FireRelease();
  OnTrackStop.Raise();
}

void CrosshairTracker::Tick() {
  Entity* self = GetEntity();
  auto* holder = GetComponent<WeaponHolder>();
  float reach = ReachFor(holder ? holder->CurrentWeaponName() : std::string());
  auto* cam = self->GetComponentInChildren<FpsCamera>(true);
  Entity* view = cam ? cam->GetEntity() : self;
  Entity* target = nullptr;
  if (reach != 0) {
    const float distance = reach < 0 ? kShotUnlimited : reach;
    auto hostile = [&](const FpsHit& hit) -> Entity* {
      auto* member = hit.object ? hit.object->GetComponentInParent<TeamMember>() : nullptr;
      return member && member->team != team && member->CanBeTargeted() ? member->GetEntity() : nullptr;
    };
    // What the crosshair's centre is on comes first: the sphere alone would catch the edge
    // of the cover a head peeks over and miss the head the shot would hit.
    // The sphere touches whatever stopped the ray no later than the ray did, so its sweep
    // ends there (plus its radius for rounding): a short sweep tests only what is near the
    // view instead of everything along the whole reach.
    FpsHit hit;
    float sweep = distance;
    if (fps::Raycast(GetEngine(), view->Position(), view->Forward(), distance, self, hit)) {
      target = hostile(hit);
      sweep = std::min(distance, hit.distance + radius);
    }
    if (!target && fps::SphereCast(GetEngine(), view->Position(), radius, view->Forward(), sweep, self, hit))
      target = hostile(hit);
  }
  if (!target) {
    Stop();
    return;
  }
  if (target != tracked.get() || !isTracking) {
    // A new target replaces the old one without a stop in between: the trigger stays pulled.
    tracked.Reset(target);
    isTracking = true;
    OnTrackStart.Raise(target);
  }
  if (autoFire) KeepPulling();
}

// In auto fire the trigger stays pulled while a target is tracked, also after the game's
// stop-firing request or a release of the fire button; a weapon that fires once per pull
// gets a new pull every frame, so it fires at its own fire interval.
void CrosshairTracker::KeepPulling() {
  auto* input = GetComponent<FpsInput>();
  if (!input || !isTracking) return;
  auto* holder = GetComponent<WeaponHolder>();
  const WeaponDefinition* def = holder ? holder->CurrentDefinition() : nullptr;
  if (def && !def->automatic) input->FireRelease();
  if (!input->TriggerHeld()) input->FirePress();
}

void CrosshairTracker::Reflect(ClassBuilder<CrosshairTracker>& c) {
  c.Field("radius", &CrosshairTracker::radius);
  c.Field("defaultReach", &CrosshairTracker::defaultReach);
  c.Field("reachByWeapon", &CrosshairTracker::reachByWeapon);
  c.Field("team", &CrosshairTracker::team);
  c.Field("headTag", &CrosshairTracker::headTag);
  c.State("autoFire", &CrosshairTracker::autoFire);
  c.State("tracked", &CrosshairTracker::tracked);
  c.State("isTracking", &CrosshairTracker::isTracking);
  c.Op("SetAutoFire", &CrosshairTracker::SetAutoFire);
}

}  // namespace outpost
