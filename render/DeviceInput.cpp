/*
 * Translates SDL events into the game's Input as named keys, buttons, axes and pointers in
 * reference coordinates. Handle passes presses and pointer changes on at once but only remembers
 * stick positions; Update then adds these to the movement keys for the walking axes and turns the
 * pad's look stick into a turning rate. A captured mouse looks and fires, while a free one is
 * pointer 0 for the widgets; fingers carry ids of their own. When the window loses focus, all that
 * is held is let go, since the matching releases may never arrive.
 */
#include "render/DeviceInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerRouter.h"
#include "render/UiViewport.h"

namespace outpost::render {

namespace {

// Button events, unplugging and ReleaseAll all walk the table of these, so an entry added there is
// also released in each case.
struct PadButton {
  SDL_GameControllerButton button;
  const char* name;
};
// SDL's game-controller mapping names the buttons by their place on a standard pad.
const PadButton kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, "Jump"},           {SDL_CONTROLLER_BUTTON_B, "Crouch"},
    {SDL_CONTROLLER_BUTTON_X, "Reload"},         {SDL_CONTROLLER_BUTTON_Y, "Grenade"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "SwitchWeapon"}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "PreviousWeapon"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "Heal"},     {SDL_CONTROLLER_BUTTON_LEFTSTICK, "Sprint"},
    {SDL_CONTROLLER_BUTTON_START, "Pause"},      {SDL_CONTROLLER_BUTTON_BACK, "Pause"},
};

float StickValue(Sint16 raw) {
  // The raw range is -32768 to 32767, so the lowest value lands just below -1 and needs the clamp.
  float v = static_cast<float>(raw) / 32767.0f;
  v = std::clamp(v, -1.0f, 1.0f);
  // Past the dead zone the stick reaches its full range smoothly.
  float a = std::fabs(v);
  if (a < DeviceInput::kDeadZone) return 0;
  // Rescales what lies past the dead zone to 0..1 and puts the sign back. If the dead zone were
  // 0.2, a push of 0.6 would give 0.4 / 0.8 = 0.5, with no jump at the edge.
  return std::copysign((a - DeviceInput::kDeadZone) / (1 - DeviceInput::kDeadZone), v);
}

bool TouchFromMouse() {
  // With SDL_MOUSE_TOUCH_EVENTS=1 (touch tried out with a mouse) clicks also arrive as
  // fingers; the mouse events are then skipped so a click does not press twice.
  const char* v = std::getenv("SDL_MOUSE_TOUCH_EVENTS");
  return v && std::strcmp(v, "1") == 0;
}

}  // namespace

// A failure is only logged; keyboard, mouse and touch do not depend on this subsystem.
DeviceInput::DeviceInput() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    LogLine(std::string("Input: no game controller support: ") + SDL_GetError());
}

DeviceInput::~DeviceInput() {
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  ReleaseMouse();
}

void DeviceInput::Button(Engine& engine, const char* name, bool down) {
  Input& in = engine.Get<Input>();
  if (down)
    in.PressButton(name);
  else
    in.ReleaseButton(name);
}

// Works on a copy of the engine's UiScreen, so the shared one is not resized here. Without a
// window the size is taken as 1280 by 720.
Vec2 DeviceInput::ToReference(Engine& engine, SDL_Window* window, float x, float y) const {
  int w = 1280, h = 720;
  if (window) SDL_GetWindowSize(window, &w, &h);
  // The window as it is now, with the cut-outs the platform gave (a resize not drawn yet).
  UiScreen screen = engine.Get<UiScreen>();
  screen.SetWindow(static_cast<float>(w), static_cast<float>(h), screen.Insets());
  return screen.ToReference({x, y});
}

// The flag makes repeated calls cheap: Update calls this on each frame outside a level.
void DeviceInput::ReleaseMouse() {
  if (mouseCaptured_) SDL_SetRelativeMouseMode(SDL_FALSE);
  mouseCaptured_ = false;
}

// If SDL refuses relative mode, mouseCaptured_ stays false and the mouse goes on working as a
// plain pointer.
void DeviceInput::CaptureMouse(Engine& engine) {
  if (mouseCaptured_) return;
  // The left button went down on the game: it must not stay down as a widget press.
  if (SDL_SetRelativeMouseMode(SDL_TRUE) == 0) mouseCaptured_ = true;
  engine.Get<Input>().NoteDevice(InputDevice::MouseKeyboard);
}

// Ends each press at its last known position. deviceMoving_ is left alone on purpose of order: the
// next Update still sees that a device was moving and can write the walking axes back to 0.
void DeviceInput::ReleaseAll(Engine& engine) {
  Input& in = engine.Get<Input>();
  for (auto& [sdlId, f] : fingers_) in.PointerUp(f.id, f.last);
  fingers_.clear();
  if (mouseDown_) in.PointerUp(0, lastMouse_);
  mouseDown_ = false;
  stickAxes_ = {};
  for (const std::string& key : heldKeys_) in.KeyUp(key);
  heldKeys_.clear();
  // Released without asking who pressed them, as the mouse and the pad triggers share these two
  // buttons.
  for (const char* b : {"Fire1", "Fire2"}) in.ReleaseButton(b);
  for (const PadButton& b : kPadButtons) in.ReleaseButton(b.name);
  padFire_ = padZoom_ = false;
  padMove_ = padLook_ = {};
  ReleaseMouse();
}

// Returns true when a focused, editable field has used up the event, so that the caller keeps it
// from the game. If several fields qualify, the last one found gets it.
bool DeviceInput::TypeIntoField(Engine& engine, const SDL_Event& ev) {
  InputField* field = nullptr;
  for (InputField* f : engine.Objects().FindComponents<InputField>())
    if (f->focused && f->CanEdit()) field = f;
  if (!field) return false;
  if (ev.type == SDL_TEXTINPUT) {
    field->SetText(field->text + ev.text.text);
    return true;
  }
  if (ev.type == SDL_KEYDOWN) {
    SDL_Keycode k = ev.key.keysym.sym;
    if (k == SDLK_BACKSPACE) {
      std::string t = field->text;
      // Remove one whole UTF-8 character.
      while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80) t.pop_back();
      // The loop has dropped the continuation bytes; this drops the lead byte. For "é" (C3 A9) the
      // loop removes A9 and this line C3.
      if (!t.empty()) t.pop_back();
      field->SetText(t);
      return true;
    }
    // Enter and Esc only finish the editing; being used up here, that Esc does not also release
    // the mouse.
    if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_ESCAPE) {
      field->EndEdit();
      field->focused = false;
      return true;
    }
    // Other keys while typing are letters, not game controls.
    return ev.key.keysym.scancode != SDL_SCANCODE_GRAVE;
  }
  return ev.type == SDL_KEYUP;
}

void DeviceInput::Handle(Engine& engine, SDL_Window* window, const SDL_Event& ev, bool inLevel) {
  Input& in = engine.Get<Input>();
  switch (ev.type) {
    case SDL_TEXTINPUT:
      TypeIntoField(engine, ev);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (TypeIntoField(engine, ev)) break;
      // Repeats are dropped only after the field has had its turn, so a held Backspace goes on
      // deleting while the game sees a single press.
      if (ev.key.repeat) break;
      bool down = ev.type == SDL_KEYDOWN;
      SDL_Scancode sc = ev.key.keysym.scancode;
      // Without a game that manages the pointer, Esc lets it go at once.
      if (sc == SDL_SCANCODE_ESCAPE && down && !in.PointerCaptureManaged()) ReleaseMouse();
      // Named by scancode, that is by the key's place on the keyboard and not by the letter the
      // layout gives it. Keys without a name are ignored.
      const char* name = SDL_GetScancodeName(sc);
      if (!name || !*name) break;
      std::string key = name;
      if (down) {
        // Each key is listed once, for ReleaseAll to let go of.
        if (std::find(heldKeys_.begin(), heldKeys_.end(), key) == heldKeys_.end()) heldKeys_.push_back(key);
        in.KeyDown(key);
      } else {
        std::erase(heldKeys_, key);
        in.KeyUp(key);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      // A notch walks the weapons while the mouse looks: down (towards the player) is next.
      if (!mouseCaptured_ || ev.wheel.y == 0) break;
      const char* button = ev.wheel.y < 0 ? "SwitchWeapon" : "PreviousWeapon";
      // A wheel has no release event, so the press and release are sent together.
      in.PressButton(button);
      in.ReleaseButton(button);
      break;
    }
    case SDL_MOUSEMOTION: {
      // SDL also makes mouse events out of touches; handling those would count the finger twice.
      if (ev.motion.which == SDL_TOUCH_MOUSEID || TouchFromMouse()) break;
      in.NoteDevice(InputDevice::MouseKeyboard);
      if (mouseCaptured_) {
        const float k = kMouseUnitsPerPixel;
        // Only relative movement means anything while captured, so lastMouse_ is left as it was.
        in.AddAxisDelta("Mouse X", static_cast<float>(ev.motion.xrel) * k);
        in.AddAxisDelta("Mouse Y", -static_cast<float>(ev.motion.yrel) * k);  // up is positive
        break;
      }
      lastMouse_ = ToReference(engine, window, static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
      if (mouseDown_) in.PointerMove(0, lastMouse_);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (ev.button.which == SDL_TOUCH_MOUSEID || TouchFromMouse()) break;
      in.NoteDevice(InputDevice::MouseKeyboard);
      bool down = ev.type == SDL_MOUSEBUTTONDOWN;
      if (mouseCaptured_) {
        if (ev.button.button == SDL_BUTTON_LEFT) Button(engine, "Fire1", down);
        if (ev.button.button == SDL_BUTTON_RIGHT) Button(engine, "Fire2", down);
        break;
      }
      // With the mouse free, the right button still acts as Fire2, and only the left one works as
      // a pointer.
      if (ev.button.button != SDL_BUTTON_LEFT) {
        if (ev.button.button == SDL_BUTTON_RIGHT) Button(engine, "Fire2", down);
        break;
      }
      Vec2 p = ToReference(engine, window, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
      lastMouse_ = p;
      if (down) {
        // The capturing click sends neither a pointer press nor Fire1, so taking the mouse does
        // not fire a shot.
        if (inLevel && CaptureAllowed(engine) && !PointerRouter::HitTest(engine, p)) {
          // A click on the game itself takes the mouse for looking.
          CaptureMouse(engine);
          break;
        }
        mouseDown_ = true;
        in.PointerDown(0, p);
      } else if (mouseDown_) {
        // Only a press that was sent as a pointer gets a pointer release.
        mouseDown_ = false;
        in.PointerUp(0, p);
      }
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      in.NoteDevice(InputDevice::Touch);
      int w = 1280, h = 720;
      if (window) SDL_GetWindowSize(window, &w, &h);
      // SDL gives finger positions as fractions of the window: 0.5 across a 1280 wide window is
      // 640.
      Vec2 p = ToReference(engine, window, ev.tfinger.x * static_cast<float>(w), ev.tfinger.y * static_cast<float>(h));
      int64_t key = static_cast<int64_t>(ev.tfinger.fingerId);
      if (ev.type == SDL_FINGERDOWN) {
        Finger f;
        f.id = nextFingerId_++;
        // Starting again at 1 keeps 0 for the mouse pointer.
        if (nextFingerId_ > 1000000) nextFingerId_ = 1;
        f.origin = f.last = p;
        if (PointerRouter::HitTest(engine, p))
          f.role = Finger::Widget;
        else {
          const bool leftHalf = p.x < engine.Get<UiScreen>().Screen().w * 0.5f;
          // The halves swap when the stick is set to the right. The role is fixed where the finger
          // lands, so a look finger may cross the middle without becoming a stick.
          f.role = leftHalf != in.StickOnRight() ? Finger::Stick : Finger::Look;
        }
        fingers_[key] = f;
        // Stick and look fingers are reported as pointers too, so each finger must also get its
        // PointerUp.
        in.PointerDown(f.id, p);
        break;
      }
      auto it = fingers_.find(key);
      if (it == fingers_.end()) break;
      Finger& f = it->second;
      // The turn is measured from f.last, which must therefore be updated only after this block.
      if (f.role == Finger::Look) {
        const float k = kTouchUnitsPerPixel;
        in.AddAxisDelta("Mouse X", (p.x - f.last.x) * k);
        in.AddAxisDelta("Mouse Y", -(p.y - f.last.y) * k);
      }
      if (f.role == Finger::Stick) {
        // Measured from where the finger landed and limited to length 1: with a radius of 100, a
        // drag of 50 to the right gives 0.5 and one of 300 gives 1. Screen y grows downwards, so
        // it is negated to make up forward.
        Vec2 d = (p - f.origin) * (1.0f / kStickRadius);
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        if (len > 1) d = d * (1.0f / len);
        stickAxes_ = {d.x, -d.y};
      }
      f.last = p;
      if (ev.type == SDL_FINGERMOTION) {
        in.PointerMove(f.id, p);
      } else {
        in.PointerUp(f.id, p);
        if (f.role == Finger::Stick) stickAxes_ = {};
        fingers_.erase(it);
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      // SDL reports a controller's buttons and axes only once it has been opened.
      if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which)) {
        pads_.push_back(pad);
        LogLine(std::string("Input: gamepad connected: ") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
      }
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      // Here SDL passes an instance id, whereas the added event carries a device index, so the pad
      // is found by comparing ids.
      SDL_JoystickID id = ev.cdevice.which;
      for (size_t i = 0; i < pads_.size(); ++i)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i])) == id) {
          SDL_GameControllerClose(pads_[i]);
          pads_.erase(pads_.begin() + static_cast<long>(i));
          break;
        }
      // A pad pulled out mid-press lets go of everything it held.
      padMove_ = padLook_ = {};
      for (const PadButton& b : kPadButtons) in.ReleaseButton(b.name);
      if (padFire_) Button(engine, "Fire1", false);
      if (padZoom_) Button(engine, "Fire2", false);
      padFire_ = padZoom_ = false;
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      float v = StickValue(ev.caxis.value);
      // Noise inside the dead zone comes out as 0 and does not count as using the gamepad.
      if (v != 0) in.NoteDevice(InputDevice::Gamepad);
      switch (ev.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: padMove_.x = v; break;
        case SDL_CONTROLLER_AXIS_LEFTY: padMove_.y = -v; break;
        case SDL_CONTROLLER_AXIS_RIGHTX: padLook_.x = v; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: padLook_.y = -v; break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
          // Comparing with the stored state sends the button only when the trigger crosses the
          // halfway point, not on each axis event.
          if ((v > 0.5f) != padFire_) Button(engine, "Fire1", padFire_ = v > 0.5f);
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
          if ((v > 0.5f) != padZoom_) Button(engine, "Fire2", padZoom_ = v > 0.5f);
          break;
        default: break;
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      in.NoteDevice(InputDevice::Gamepad);
      for (const PadButton& b : kPadButtons)
        if (b.button == ev.cbutton.button) Button(engine, b.name, ev.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll(engine);
      break;
    default: break;
  }
}

// Settles the mouse capture first, then combines the devices for this frame.
void DeviceInput::Update(Engine& engine, float unscaledSeconds, bool inLevel) {
  Input& in = engine.Get<Input>();
  if (!inLevel) ReleaseMouse();
  // The game lets the pointer go whenever a panel, a result screen or the pause menu opens,
  // and takes it back when play goes on if it held it before.
  if (in.PointerCaptureManaged()) {
    // recapture_ is set only when a captured mouse is taken away here, so a mouse that was free
    // before a panel opened stays free after it.
    if (!in.PointerCaptureWanted() && mouseCaptured_) {
      ReleaseMouse();
      recapture_ = true;
    } else if (in.PointerCaptureWanted() && recapture_ && inLevel) {
      CaptureMouse(engine);
      recapture_ = false;
    }
  } else {
    recapture_ = false;
  }
  // Reported after the changes above, so Input gets this frame's state.
  in.SetPointerCaptured(mouseCaptured_);
  auto held = [&](const char* button) { return in.ButtonKeyHeld(button) ? 1.0f : 0.0f; };
  // Opposite keys cancel out, and sources add up: a held key with the pad at 0.5 makes 1.5, which
  // is clamped to 1 below.
  float h = held("MoveRight") - held("MoveLeft") + padMove_.x + stickAxes_.x;
  float v = held("MoveForward") - held("MoveBack") + padMove_.y + stickAxes_.y;
  // Devices at rest leave the walking axes alone, so the autopilot's walk (which writes them
  // too) is not set back to a standstill every frame; a device letting go sets them to 0 once.
  const bool moving = h != 0 || v != 0;
  if (moving || deviceMoving_) {
    in.SetAxis("Horizontal", std::clamp(h, -1.0f, 1.0f));
    in.SetAxis("Vertical", std::clamp(v, -1.0f, 1.0f));
  }
  deviceMoving_ = moving;
  if (padLook_.x != 0 || padLook_.y != 0) {
    // A held stick turns by time, not by frame. The step counts as 0.1 s at most, so a half-second
    // stall does not swing the view round.
    float k = kStickUnitsPerSecond * std::clamp(unscaledSeconds, 0.0f, 0.1f);
    in.AddAxisDelta("Mouse X", padLook_.x * k);
    in.AddAxisDelta("Mouse Y", padLook_.y * k);
  }
}

// A game that does not manage the pointer allows capture at any time.
bool DeviceInput::CaptureAllowed(Engine& engine) const {
  Input& in = engine.Get<Input>();
  return !in.PointerCaptureManaged() || in.PointerCaptureWanted();
}

TouchOverlay DeviceInput::Overlay() const {
  TouchOverlay o;
  for (auto& [key, f] : fingers_)
    if (f.role == Finger::Stick) {
      o.stickActive = true;
      o.stickOrigin = f.origin;
      Vec2 d = f.last - f.origin;
      float len = std::sqrt(d.x * d.x + d.y * d.y);
      // Keeps the drawn knob on the rim: with a radius of 100, a finger 250 away shows it at 100
      // in the same direction.
      if (len > kStickRadius) d = d * (kStickRadius / len);
      o.stickKnob = f.origin + d;
    }
  return o;
}

}  // namespace outpost::render
