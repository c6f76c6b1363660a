#pragma once
// The player's controls as the rest of the framework sees them: movement and look from the
// Input service's axes, the trigger, and the request flags the game sets from its own
// buttons (zoom, crouch, reload, stop firing). FpsPlayer polls it once a frame.
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace outpost {

class FpsInput : public Component {
 public:
  bool readDevices = true;  // read the Input service's axes and buttons (off: only the flags)

  // Requests the game sets (state). zoom and crouch hold a state; reload and stopFiring are
  // taken and cleared by the next poll.
  bool zoom = false;
  bool crouch = false;
  bool reload = false;
  bool stopFiring = false;

  // The trigger: pressed by the fire button or FirePress(), released by FireRelease().
  void FirePress();
  void FireRelease();
  void SetZoom(bool on) { zoom = on; }
  void SetCrouch(bool on) { crouch = on; }
  void Reload() { reload = true; }
  void StopFiring() { stopFiring = true; }

  // What one poll read, for FpsPlayer.
  struct Frame {
    Vec2 move{};            // -1..1 strafe, walk
    Vec2 look{};            // look units: right, up
    bool jump = false;
    bool sprint = false;    // the run button is held
    bool triggerHeld = false;
    bool triggerPressed = false;  // a new pull this frame
    bool reload = false;
    bool stopFiring = false;
  };
  Frame Poll();
  bool TriggerHeld() const { return triggerHeld_; }

  static void Reflect(ClassBuilder<FpsInput>& c);

 private:
  bool triggerHeld_ = false;
  bool pendingPress_ = false;
};

}  // namespace outpost
