/*
 * Eases the field of view between its normal and zoomed values and adds a decaying random shake to
 * the camera's local position. SetZoom and Shake only record what is wanted; OnLateUpdate turns it
 * into a view once a frame. Stomp events from a PlayerEventHandler on the object or a parent feed
 * Shake too.
 */
#include "platform/fps/FpsCamera.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/fps/PlayerEventHandler.h"

namespace outpost {

// The configured fieldOfView becomes the value a zoom returns to, so it has to be set before
// creation.
void FpsCamera::OnCreate() { normalFieldOfView_ = fieldOfView; }

void FpsCamera::OnStart() {
  if (auto* events = GetEntity()->GetComponentInParent<PlayerEventHandler>())
    events->OnGroundStomp.Subscribe(this, [this](float s) { Shake(s); });
}

void FpsCamera::SetZoom(bool on) { zooming_ = on; }

void FpsCamera::Shake(float strength) {
  // A weaker shake never cuts short a stronger one, and strengths do not add up. With shake_ at 1,
  // a call with 0.5 changes nothing and a call with 9 gives 4.
  if (std::isfinite(strength) && strength > shake_) shake_ = Clamp(strength, 0, 4);
}

void FpsCamera::OnLateUpdate() {
  float dt = GetEngine().GetTime().deltaTime;
  float target = zooming_ ? zoomFieldOfView : normalFieldOfView_;
  // The speed is constant: from 60 to 30 degrees in 0.15 s, a 0.015 s frame moves 3 degrees. With
  // zoomSeconds at 0 the step is so large that the change completes in one frame.
  float step = zoomSeconds > 0 ? std::fabs(normalFieldOfView_ - zoomFieldOfView) * dt / zoomSeconds : 1e9f;
  // A game that drives the field of view itself while zoomed (a scope slider) sets it after
  // this pass; it is only pulled back once the zoom ends.
  if (!zooming_ || fieldOfView > zoomFieldOfView) {
    if (fieldOfView < target) fieldOfView = std::fmin(target, fieldOfView + step);
    else if (fieldOfView > target) fieldOfView = std::fmax(target, fieldOfView - step);
  }
  Vec3 offset{};
  if (shake_ > 0) {
    Random& random = GetEngine().GetRandom();
    float a = shakeAmplitude * shake_;
    offset = {random.Range(-a, a), random.Range(-a, a), 0};
    // Strength falls linearly, so with shakeSeconds at 0.5 a shake of 4 lasts 2 seconds. Zero
    // shakeSeconds leaves a single shaken frame.
    shake_ = shakeSeconds > 0 ? std::fmax(0.0f, shake_ - dt / shakeSeconds) : 0.0f;
  }
  // Rebuilt from eyePosition each time, so offsets never accumulate. To move the eye, change
  // eyePosition; a local position written elsewhere is overwritten here.
  GetEntity()->SetLocalPosition(eyePosition + offset);
}

void FpsCamera::Reflect(ClassBuilder<FpsCamera>& c) {
  c.Field("fieldOfView", &FpsCamera::fieldOfView);
  c.Field("zoomFieldOfView", &FpsCamera::zoomFieldOfView);
  c.Field("zoomSeconds", &FpsCamera::zoomSeconds);
  c.Field("shakeSeconds", &FpsCamera::shakeSeconds);
  c.Field("shakeAmplitude", &FpsCamera::shakeAmplitude);
  c.Field("eyePosition", &FpsCamera::eyePosition);
  c.Op("SetZoom", &FpsCamera::SetZoom);
  c.Op("Shake", &FpsCamera::Shake);
}

}  // namespace outpost
