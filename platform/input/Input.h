#pragma once
// The input service: what devices (later), the console and the autopilot feed, and what the
// game reads. Everything fed between two frames is applied at the start of the next frame
// (BeginFrame, the first system of the frame after audio), so a frame sees one consistent state:
//
//   axes     by name ("Horizontal", "Vertical", "Mouse X", "Mouse Y", any other). SetAxis holds
//            a value until changed; AddAxisDelta adds to a value that lasts one frame
//            (mouse and look movement).
//   buttons  by name ("Fire1", "Jump", key names): held, and pressed or released this frame.
//   touches  pointers by id with position (reference px, top-left origin), movement since the
//            last frame, phase, and whether the press began over a widget. Touch presses,
//            drags and releases are also routed to widgets (PointerRouter).
//   keys     by the device layer's key names ("W", "Left Shift", "Escape"): a key press
//            presses every button bound to that key (KeyBindings), so a rebound key and the
//            console drive the same buttons.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Codec.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/input/InputTape.h"
#include "platform/ui/PointerRouter.h"

namespace outpost {

class Engine;

// What the player used last: touch controls show for touch and hide for the others.
enum class InputDevice { Touch, MouseKeyboard, Gamepad };

// A button's keys: `key` is the player's choice (rebindable), `alternate` a fixed second key
// (the arrow keys next to W A S D), empty when there is none.
struct KeyBinding {
  std::string button;
  std::string key;
  std::string alternate;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{};       // reference px
  Vec2 deltaPosition{};  // movement since the last frame, reference px
  TouchPhase phase = TouchPhase::Began;
  bool overWidget = false;  // the press began over a widget (controls should ignore it)
};

// The engine's input service and module: engine.Get<Input>().
class Input : public EngineSystem {
 public:
  Input();
  static constexpr const char* kServiceName = "input module";
  SystemId Id() const override { return SystemId::Input; }

  // Axes.
  void SetAxis(std::string_view name, float value);
  void AddAxisDelta(std::string_view name, float delta);
  float GetAxis(std::string_view name) const;  // 0 for an axis never fed

  // Buttons. Edges fed before a frame show as down/up during that frame.
  void PressButton(std::string_view name);
  void ReleaseButton(std::string_view name);
  bool GetButton(std::string_view name) const;      // held
  bool GetButtonDown(std::string_view name) const;  // pressed this frame
  bool GetButtonUp(std::string_view name) const;    // released this frame

  // Keys. KeyDown presses the buttons bound to the key (an edge for the next frame) and
  // counts as keyboard use; KeyHeld and ButtonKeyHeld answer at once, for devices that
  // compose axes from held keys before the frame.
  void KeyDown(std::string_view key);
  void KeyUp(std::string_view key);
  bool ButtonKeyHeld(std::string_view button) const;
  // The last key pressed before this frame ("" when none): a rebinding screen waits for it.
  const std::string& KeyPressed() const { return keyPressed_; }

  // Bindings, from the defaults (docs/input.md) until the game sets its stored ones.
  const std::vector<KeyBinding>& KeyBindings() const { return bindings_; }
  // The button's chosen key ("" when the button has no binding).
  std::string KeyOf(std::string_view button) const;
  // Gives `button` the key. A button that had this key takes `button`'s old one instead, so
  // no key drives two buttons. False (nothing changed) for an unknown button or an empty key.
  bool BindKey(std::string_view button, std::string_view key);
  void ResetKeyBindings();

  // The device used last (touch until another is used).
  void NoteDevice(InputDevice device) {
    if (tape_.Blocks()) return;
    tape_.Note(TapeKind::Device, {}, static_cast<int>(device));
    device_ = device;
  }
  InputDevice ActiveDevice() const { return device_; }

  // Pointer capture for looking with the mouse. The game says, every frame, whether play is
  // running with nothing open over it; the device layer holds the pointer only then and says
  // whether it holds it. A scene that never says leaves the device layer to its own rule.
  void SetPointerCaptureWanted(bool wanted);
  bool PointerCaptureWanted() const { return captureWanted_; }
  bool PointerCaptureManaged() const { return captureManaged_; }
  void SetPointerCaptured(bool captured) { captured_ = captured; }
  bool PointerCaptured() const { return captured_; }

  // Which half of the screen a free finger moves with (a virtual stick; the other half looks):
  // the left one unless the game's layout puts the stick on the right.
  void SetStickOnRight(bool right) { stickOnRight_ = right; }
  bool StickOnRight() const { return stickOnRight_; }

  // Pointers (touches, the mouse as pointer 0), reference px.
  void PointerDown(int id, Vec2 position);
  void PointerMove(int id, Vec2 position);
  void PointerUp(int id, Vec2 position);
  // A press and a release at the same point in the same frame.
  void Tap(Vec2 position, int id = 0);
  const std::vector<Touch>& Touches() const { return touches_; }
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  // The touch with this finger id this frame, or nullptr.
  const Touch* FindTouch(int id) const;
  bool IsPointerOverWidget(int id) const;
  // The last known position of any pointer (the mouse position), reference px.
  Vec2 PointerPosition() const { return lastPointer_; }

  // Drops every held button, touch and held axis value (the application paused, a scene
  // switch in tests).
  void Reset();

  // Applies what was fed since the last frame; routes pointer events to widgets.
  void BeginFrame(Engine& engine) override;
  // Presses on widgets of an unloaded scene end there; fingers stay down.
  void SceneUnloaded(Engine& engine, Scene& scene) override;
  PointerRouter& Router() { return router_; }
  // What was fed, for replays (InputTape.h): the feeding calls above take themselves down on it.
  InputTape& Tape() { return tape_; }
  // The tape's digest after each frame.
  void EndFrame(Engine& engine) override;

 private:
  struct Axis {
    float value = 0;
    float pendingDelta = 0;
    bool delta = false;  // fed by AddAxisDelta: lasts one frame
  };
  struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;
  };
  enum class FeedKind { ButtonDown, ButtonUp, PointerDown, PointerMove, PointerUp, Key };
  struct Feed {
    FeedKind kind;
    std::string name;
    int id = 0;
    Vec2 position{};
  };
  Touch* TouchById(int id);

  std::unordered_map<std::string, Axis, StringHash, std::equal_to<>> axes_;
  std::unordered_map<std::string, ButtonState, StringHash, std::equal_to<>> buttons_;
  std::vector<Feed> feed_;
  std::vector<Feed> applying_;
  std::vector<Touch> touches_;
  Vec2 lastPointer_{};
  PointerRouter router_;
  std::vector<KeyBinding> bindings_;
  std::vector<std::string> heldKeys_;
  std::string keyPressed_;
  InputDevice device_ = InputDevice::Touch;
  InputTape tape_;
  bool captureWanted_ = false, captureManaged_ = false, captured_ = false;
  bool stickOnRight_ = false;
};

}  // namespace outpost
