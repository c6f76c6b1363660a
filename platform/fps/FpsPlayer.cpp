/*
 * Runs the player's frame: it polls the input once, turns the view, applies crouch and zoom, moves
 * the character, and hands the same input to the weapon holder before the crosshair is updated.
 * Yaw and pitch are the source of truth; ApplyLook copies them to the objects. SetLook and
 * Teleport change the player directly between updates and ignore values that are not finite.
 */
#include "platform/fps/FpsPlayer.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/fps/CrosshairTracker.h"
#include "platform/fps/FpsCamera.h"
#include "platform/fps/FpsInput.h"
#include "platform/fps/FpsQueries.h"
#include "platform/fps/WeaponHolder.h"
#include "platform/nav/NavigationSystem.h"

namespace outpost {

namespace {
// Maps any finite angle to 0 up to 360: 725 gives 5. fmod keeps the sign, so -90 stays -90 and
// needs the added turn to become 270.
float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  return d < 0 ? d + 360.0f : d;
}
}  // namespace

void FpsPlayer::OnStart() {
  Vec3 e = GetEntity()->Rotation().EulerAngles();
  // A yaw already set wins over the placed rotation; 0 counts as not set.
  if (yaw == 0) yaw = e.y;
  ApplyLook();
  fps::SetCharacterHeight(*GetEntity(), standHeight);
}

void FpsPlayer::SetLook(float yawDegrees, float pitchDegrees) {
  if (!std::isfinite(yawDegrees) || !std::isfinite(pitchDegrees)) {
    LogLine("FpsPlayer: ignored look " + std::to_string(yawDegrees) + " " + std::to_string(pitchDegrees));
    return;
  }
  yaw = WrapDegrees(yawDegrees);
  pitch = Clamp(pitchDegrees, minPitch, maxPitch);
  ApplyLook();
}

void FpsPlayer::Teleport(Vec3 position) {
  if (!IsFinite(position)) {
    LogLine("FpsPlayer: ignored teleport to a position that is not finite");
    return;
  }
  fps::TeleportCharacter(*GetEntity(), position);
}

void FpsPlayer::SetSensitivity(float value) {
  // Bad values keep the old setting. Zero is allowed and stops the view from turning by input.
  if (!std::isfinite(value) || value < 0) return;
  horizontalSensitivity = value;
  verticalSensitivity = value;
}

Vec3 FpsPlayer::ViewDirection() const {
  // Pitch is negated because positive means up here, while a positive rotation about X tips the
  // forward axis down. ApplyLook uses the same sign, so the two must change together.
  return Quat::Euler(-pitch, yaw, 0) * Vec3::Forward();
}

// Yaw turns the whole body and pitch only the camera, so looking up or down never tilts the
// capsule or the walking direction.
void FpsPlayer::ApplyLook() {
  GetEntity()->SetRotation(Quat::Euler(0, yaw, 0));
  if (auto* cam = GetEntity()->GetComponentInChildren<FpsCamera>(true))
    cam->GetEntity()->SetLocalRotation(Quat::Euler(-pitch, 0, 0));
}

void FpsPlayer::OnUpdate() {
  Entity* self = GetEntity();
  float dt = GetEngine().GetTime().deltaTime;
  auto* input = GetComponent<FpsInput>();
  // Without an FpsInput an empty frame is used, so the player stands still but gravity, weapons
  // and crosshair still run.
  FpsInput::Frame in = input ? input->Poll() : FpsInput::Frame{};
  lastUpdateFrame_ = GetEngine().GetTime().frameCount;
  // Soldiers near the player steer around each other with care, far ones cheaply.
  if (auto* nav = GetEngine().Find<NavigationSystem>()) nav->SetAvoidanceFocus(self->Position());

  // Look: look units are what the touch drag or mouse fed this frame.
  yaw = WrapDegrees(yaw + in.look.x * horizontalSensitivity * degreesPerLookUnit);
  const float up = invertY ? -in.look.y : in.look.y;
  // At the defaults, 10 look units turn 2 degrees. There is no dt factor, because look units are
  // already an amount for this frame.
  pitch = Clamp(pitch + up * verticalSensitivity * degreesPerLookUnit, minPitch, maxPitch);
  ApplyLook();

  // Crouch and zoom follow the request flags.
  auto* cam = self->GetComponentInChildren<FpsCamera>(true);
  bool wantCrouch = input && input->crouch;
  // Acts only on a change, since the eye height below is shifted by a difference and would drift
  // if repeated.
  if (wantCrouch != crouching) {
    crouching = wantCrouch;
    fps::SetCharacterHeight(*self, crouching ? crouchHeight : standHeight);
    // With the default heights the eye moves by 0.7 m, from 1.6 to 0.9 and back. Changing either
    // height while crouched would make the way back differ from the way down.
    if (cam) cam->eyePosition.y += (crouching ? -1.0f : 1.0f) * (standHeight - crouchHeight);
  }
  if (cam && input && cam->IsZooming() != input->zoom) cam->SetZoom(input->zoom);

  // Walk in the plane of the yaw.
  if (dt > 0) {
    Quat turn = Quat::Euler(0, yaw, 0);
    Vec3 wish = turn * Vec3{in.move.x, 0, in.move.y};
    float len = Length(wish);
    // Caps diagonals: full forward and strafe has length 1.41 and would be that much faster.
    // Shorter input is kept, so a half-pushed stick walks at half speed.
    if (len > 1) wish = wish / len;
    // Running is for moving forward: no sprinting backwards or sideways, crouched or aimed.
    const bool running = in.sprint && !crouching && in.move.y > 0.5f && !(cam && cam->IsZooming());
    float speed = crouching ? crouchSpeed : running ? sprintSpeed : walkSpeed;
    // `grounded` is still the result of the previous move, so a jump is judged by where the last
    // frame ended.
    float jump = (in.jump && grounded && !crouching) ? jumpSpeed : 0.0f;
    grounded = fps::MoveCharacter(*self, wish * (speed * dt), jump, dt);
  }

  // Weapons tick after the look and the move, so a shot fired this frame uses the current view.
  if (auto* holder = GetComponent<WeaponHolder>()) holder->Tick(in);
  if (auto* tracker = GetComponent<CrosshairTracker>()) tracker->Tick();
}

void FpsPlayer::Reflect(ClassBuilder<FpsPlayer>& c) {
  c.Field("walkSpeed", &FpsPlayer::walkSpeed);
  c.Field("crouchSpeed", &FpsPlayer::crouchSpeed);
  c.Field("sprintSpeed", &FpsPlayer::sprintSpeed);
  c.Field("jumpSpeed", &FpsPlayer::jumpSpeed);
  c.Field("standHeight", &FpsPlayer::standHeight);
  c.Field("crouchHeight", &FpsPlayer::crouchHeight);
  c.Field("horizontalSensitivity", &FpsPlayer::horizontalSensitivity);
  c.Field("verticalSensitivity", &FpsPlayer::verticalSensitivity);
  c.Field("invertY", &FpsPlayer::invertY);
  c.Field("degreesPerLookUnit", &FpsPlayer::degreesPerLookUnit);
  c.Field("minPitch", &FpsPlayer::minPitch);
  c.Field("maxPitch", &FpsPlayer::maxPitch);
  c.State("yaw", &FpsPlayer::yaw);
  c.State("pitch", &FpsPlayer::pitch);
  c.State("crouching", &FpsPlayer::crouching);
  c.State("grounded", &FpsPlayer::grounded);
  c.Op("SetSensitivity", &FpsPlayer::SetSensitivity);
}

}  // namespace outpost
