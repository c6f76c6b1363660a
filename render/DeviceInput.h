#pragma once
// Turns SDL's device events into the engine's input service (platform/input), the same one
// the console and the autopilot feed. docs/input.md lists every axis and button name.
//
//   touch     a finger on a widget presses it (pointer routing); elsewhere, a finger on the
//             stick's half of the screen (the left one, the right one in a mirrored layout:
//             Input::StickOnRight) is a virtual stick (Horizontal/Vertical), one on the
//             other half looks (Mouse X/Y). Every finger is also a touch of the input service.
//   mouse     in menus the mouse is pointer 0; in a level a click outside the widgets captures
//             it for looking, then left fires and right zooms; Esc lets it go and pauses.
//   keyboard  every key goes to the input service by SDL's key name; its bindings (W A S D
//             and the arrows move, R reload, ... rebindable) press the buttons.
//   gamepads  left stick moves, right stick looks, triggers fire and zoom, shoulders switch
//             weapons, Start pauses; pads come and go while the game runs.
// The game says whether play wants the pointer (Input::PointerCaptureWanted): a panel or
// the pause menu lets it go, and going back to play takes it again.
// Look movement is fed in look units, unscaled: the player controller turns by units × its
// sensitivity (which the game sets from the stored "isSensivity") × its degrees per unit, so
// every device turns at the one sensitivity the player chose.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "render/FrameRenderer.h"

union SDL_Event;
struct SDL_Window;
typedef struct _SDL_GameController SDL_GameController;

namespace outpost {
class Engine;
class Input;
}  // namespace outpost

namespace outpost::render {

class DeviceInput {
 public:
  static constexpr float kMouseUnitsPerPixel = 2.0f;    // look units per window px of mouse movement
  static constexpr float kTouchUnitsPerPixel = 1.0f;    // look units per reference px of drag
  static constexpr float kStickUnitsPerSecond = 600.0f; // look units a second at full right stick
  static constexpr float kStickRadius = 90;                // reference px of full deflection
  static constexpr float kDeadZone = 0.18f;                // gamepad sticks, of full range

  DeviceInput();
  ~DeviceInput();

  // One SDL event. `inLevel`: a 3D level is in view (the mouse may be captured for looking).
  void Handle(Engine& engine, SDL_Window* window, const SDL_Event& event, bool inLevel);
  // Once a frame, before RunFrame: held keys, sticks and the touch stick become axis values.
  void Update(Engine& engine, float unscaledSeconds, bool inLevel);
  // Lets the mouse go (the console opened, the window lost focus).
  void ReleaseMouse();
  // Drops every held key and finger (focus lost): nothing stays pressed.
  void ReleaseAll(Engine& engine);
  bool MouseCaptured() const { return mouseCaptured_; }
  TouchOverlay Overlay() const;

 private:
  struct Finger {
    int id = 0;           // the input service's pointer id
    enum Role { Widget, Stick, Look } role = Widget;
    Vec2 origin{}, last{};  // reference px
  };
  void Button(Engine& engine, const char* name, bool down);
  void CaptureMouse(Engine& engine);
  bool CaptureAllowed(Engine& engine) const;
  Vec2 ToReference(Engine& engine, SDL_Window* window, float windowX, float windowY) const;
  bool TypeIntoField(Engine& engine, const SDL_Event& event);

  std::unordered_map<int64_t, Finger> fingers_;
  int nextFingerId_ = 1;  // 0 is the mouse
  bool mouseCaptured_ = false;
  bool mouseDown_ = false;
  Vec2 stickAxes_{};  // touch stick, -1..1 (y up = forward)
  std::vector<std::string> heldKeys_;  // key names held, released together when focus goes
  bool recapture_ = false;  // the game let the pointer go: take it back when play goes on
  std::vector<SDL_GameController*> pads_;
  Vec2 padMove_{}, padLook_{};
  bool deviceMoving_ = false;  // a key, the pad or the stick moved the player last frame
  bool padFire_ = false, padZoom_ = false;
  Vec2 lastMouse_{};
};

}  // namespace outpost::render
