/*
 * Merges device input with requests made by game code into one Frame per Poll. Both sources write
 * the same members, so a touch button and a key behave alike. Poll consumes the one-shot requests,
 * so a second call in the same frame would miss them.
 */
#include "platform/fps/FpsInput.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/fps/FpsInputNames.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace outpost {

void FpsInput::FirePress() {
  // Only a pull from the released state counts, so repeated calls while held do not queue more
  // presses.
  if (!triggerHeld_) pendingPress_ = true;
  triggerHeld_ = true;
}

void FpsInput::FireRelease() { triggerHeld_ = false; }

FpsInput::Frame FpsInput::Poll() {
  Frame f;
  if (readDevices) {
    Input& in = GetEngine().Get<Input>();
    auto axis = [&](const char* name) {
      float v = in.GetAxis(name);
      // A NaN or infinite axis value reads as 0, since it would otherwise spread into the player's
      // yaw and position.
      return std::isfinite(v) ? v : 0.0f;
    };
    f.move = {Clamp(axis(fps::kAxisMoveX), -1, 1), Clamp(axis(fps::kAxisMoveY), -1, 1)};
    f.look = {axis(fps::kAxisLookX), axis(fps::kAxisLookY)};
    f.jump = in.GetButtonDown(fps::kButtonJump);
    f.sprint = in.GetButton(fps::kButtonSprint);
    if (in.GetButtonDown(fps::kButtonFire)) FirePress();
    if (in.GetButtonUp(fps::kButtonFire)) FireRelease();
    if (in.GetButtonDown(fps::kButtonReload)) reload = true;
    if (in.GetButtonDown(fps::kButtonCrouch)) crouch = !crouch;
    if (in.GetButtonDown(fps::kButtonZoom)) zoom = !zoom;
  }
  f.reload = reload;
  f.stopFiring = stopFiring;
  reload = false;
  // Stopping comes after the device reads, so it beats a press from the same poll. A fire button
  // still held down does not resume firing; a new press is needed.
  if (stopFiring) {
    stopFiring = false;
    triggerHeld_ = false;
    pendingPress_ = false;
  }
  f.triggerHeld = triggerHeld_;
  // The press is kept apart from the held state, so a tap pressed and released between two polls
  // still arrives: triggerPressed is true while triggerHeld is false.
  f.triggerPressed = pendingPress_;
  pendingPress_ = false;
  return f;
}

void FpsInput::Reflect(ClassBuilder<FpsInput>& c) {
  c.Field("readDevices", &FpsInput::readDevices);
  c.State("zoom", &FpsInput::zoom);
  c.State("crouch", &FpsInput::crouch);
  c.State("reload", &FpsInput::reload);
  c.State("stopFiring", &FpsInput::stopFiring);
  c.Op("FirePress", &FpsInput::FirePress);
  c.Op("FireRelease", &FpsInput::FireRelease);
  c.Op("SetZoom", &FpsInput::SetZoom);
  c.Op("SetCrouch", &FpsInput::SetCrouch);
  c.Op("Reload", &FpsInput::Reload);
  c.Op("StopFiring", &FpsInput::StopFiring);
}

}  // namespace outpost
