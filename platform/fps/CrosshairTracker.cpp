#include "platform/fps/CrosshairTracker.h"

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
  auto* input = GetComponent<FpsInput>();
  if (!input) return;
  if (on && isTracking) input->FirePress();
  if (!on && isTracking) input->FireRelease();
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
    FpsHit hit;
    float distance = reach < 0 ? kShotUnlimited : reach;
    if (fps::SphereCast(GetEngine(), view->Position(), radius, view->Forward(), distance, self, hit) && hit.object) {
      auto* member = hit.object->GetComponentInParent<TeamMember>();
      if (member && member->team != team && member->CanBeTargeted()) target = member->GetEntity();
    }
  }
  if (target == tracked.get() && (target != nullptr) == isTracking) return;
  if (!target) {
    Stop();
    return;
  }
  // A new target replaces the old one without a stop in between: the trigger stays pulled.
  bool was = isTracking;
  tracked.Reset(target);
  isTracking = true;
  if (!was && autoFire)
    if (auto* input = GetComponent<FpsInput>()) input->FirePress();
  OnTrackStart.Raise(target);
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
