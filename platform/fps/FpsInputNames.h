#pragma once
// Names of the input axes and buttons the first-person controls read. Devices, the touch
// controls, the console and the autopilot feed these names into the Input service
// (docs/input.md lists every name a device feeds).
namespace outpost::fps {

inline constexpr const char* kAxisMoveX = "Horizontal";  // strafe, -1 left .. 1 right
inline constexpr const char* kAxisMoveY = "Vertical";    // walk, -1 back .. 1 forward
inline constexpr const char* kAxisLookX = "Mouse X";     // turn right, look units this frame
inline constexpr const char* kAxisLookY = "Mouse Y";     // look up, look units this frame
inline constexpr const char* kButtonFire = "Fire1";      // trigger: held while firing
inline constexpr const char* kButtonZoom = "Fire2";      // press toggles the zoom
inline constexpr const char* kButtonJump = "Jump";
inline constexpr const char* kButtonSprint = "Sprint";  // held: run
inline constexpr const char* kButtonCrouch = "Crouch";   // press toggles crouching
inline constexpr const char* kButtonReload = "Reload";

}  // namespace outpost::fps
