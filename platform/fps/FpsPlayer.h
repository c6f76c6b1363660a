#pragma once
// The first-person controller: turns the player (yaw) and its camera (pitch) from the look
// input, walks, crouches and jumps through the character mover, then lets the weapons and
// the crosshair act on this frame's input, in that order. Needs FpsInput on the same object
// and an FpsCamera on a child; a WeaponHolder and a CrosshairTracker are used when present.
#include <cstdint>

#include "platform/core/Registry.h"

namespace outpost {

class FpsPlayer : public Component {
 public:
  void OnStart() override;
  void OnUpdate() override;

  float walkSpeed = 5;              // m/s
  float crouchSpeed = 2.5f;         // m/s
  float sprintSpeed = 7;            // m/s while the run button is held, walking forward, not crouched or zoomed
  float jumpSpeed = 5;              // m/s upwards at take-off
  float standHeight = 1.8f;         // capsule height standing, metres
  float crouchHeight = 1.1f;        // capsule height crouching, metres
  float horizontalSensitivity = 1;  // turning per look unit (the game's sensitivity setting)
  float verticalSensitivity = 1;
  bool invertY = false;             // upward look input turns the view down (the player's choice)
  float degreesPerLookUnit = 0.2f;  // degrees turned per look unit at sensitivity 1
  float minPitch = -80;             // degrees, looking down
  float maxPitch = 80;              // degrees, looking up

  // State.
  float yaw = 0;                    // degrees, 0 = +Z, clockwise seen from above
  float pitch = 0;                  // degrees, positive looks up
  bool crouching = false;
  bool grounded = true;

  // Turns the view at once (console `player look`, respawns). Pitch is held within its limits.
  void SetLook(float yawDegrees, float pitchDegrees);
  // Places the player at once.
  void Teleport(Vec3 position);
  void SetSensitivity(float value);
  // The view's forward direction from yaw and pitch.
  Vec3 ViewDirection() const;

  // The frame of the last update: look fed before it has been applied.
  uint64_t LastUpdateFrame() const { return lastUpdateFrame_; }

  static void Reflect(ClassBuilder<FpsPlayer>& c);

 private:
  void ApplyLook();
  uint64_t lastUpdateFrame_ = 0;
};

}  // namespace outpost
