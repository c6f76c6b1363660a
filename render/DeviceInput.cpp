#include "render/DeviceInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerRouter.h"
#include "render/UiViewport.h"

namespace outpost::render {

namespace {

// Keys that are buttons of the input service, by name.
struct KeyButton {
  SDL_Scancode key;
  const char* name;
};
const KeyButton kKeyButtons[] = {
    {SDL_SCANCODE_R, "Reload"},       {SDL_SCANCODE_C, "Crouch"},     {SDL_SCANCODE_G, "Grenade"},
    {SDL_SCANCODE_SPACE, "Jump"},     {SDL_SCANCODE_LSHIFT, "Sprint"}, {SDL_SCANCODE_Q, "SwitchWeapon"},
    {SDL_SCANCODE_E, "Use"},          {SDL_SCANCODE_H, "Heal"},       {SDL_SCANCODE_1, "Weapon1"},
    {SDL_SCANCODE_2, "Weapon2"},      {SDL_SCANCODE_RETURN, "Submit"}, {SDL_SCANCODE_ESCAPE, "Pause"},
};

struct PadButton {
  SDL_GameControllerButton button;
  const char* name;
};
const PadButton kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, "Jump"},          {SDL_CONTROLLER_BUTTON_B, "Crouch"},
    {SDL_CONTROLLER_BUTTON_X, "Reload"},        {SDL_CONTROLLER_BUTTON_Y, "SwitchWeapon"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Grenade"}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Heal"},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, "Sprint"}, {SDL_CONTROLLER_BUTTON_START, "Pause"},
};

float StickValue(Sint16 raw) {
  float v = static_cast<float>(raw) / 32767.0f;
  v = std::clamp(v, -1.0f, 1.0f);
  // Past the dead zone the stick reaches its full range smoothly.
  float a = std::fabs(v);
  if (a < DeviceInput::kDeadZone) return 0;
  return std::copysign((a - DeviceInput::kDeadZone) / (1 - DeviceInput::kDeadZone), v);
}

bool TouchFromMouse() {
  // With SDL_MOUSE_TOUCH_EVENTS=1 (touch tried out with a mouse) clicks also arrive as
  // fingers; the mouse events are then skipped so a click does not press twice.
  const char* v = std::getenv("SDL_MOUSE_TOUCH_EVENTS");
  return v && std::strcmp(v, "1") == 0;
}

}  // namespace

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

Vec2 DeviceInput::ToReference(SDL_Window* window, float x, float y) const {
  int w = 1280, h = 720;
  if (window) SDL_GetWindowSize(window, &w, &h);
  return UiViewport::Fit(static_cast<float>(w), static_cast<float>(h)).ToReference({x, y});
}

void DeviceInput::ReleaseMouse() {
  if (mouseCaptured_) SDL_SetRelativeMouseMode(SDL_FALSE);
  mouseCaptured_ = false;
}

void DeviceInput::ReleaseAll(Engine& engine) {
  Input& in = engine.Get<Input>();
  for (auto& [sdlId, f] : fingers_) in.PointerUp(f.id, f.last);
  fingers_.clear();
  if (mouseDown_) in.PointerUp(0, lastMouse_);
  mouseDown_ = false;
  keys_ = {};
  stickAxes_ = {};
  for (const KeyButton& k : kKeyButtons) in.ReleaseButton(k.name);
  for (const char* b : {"Fire1", "Fire2"}) in.ReleaseButton(b);
  ReleaseMouse();
}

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
      if (!t.empty()) t.pop_back();
      field->SetText(t);
      return true;
    }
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
      if (ev.key.repeat) break;
      bool down = ev.type == SDL_KEYDOWN;
      SDL_Scancode sc = ev.key.keysym.scancode;
      float v = down ? 1.0f : 0.0f;
      if (sc == SDL_SCANCODE_A || sc == SDL_SCANCODE_LEFT) keys_[0] = v;
      if (sc == SDL_SCANCODE_D || sc == SDL_SCANCODE_RIGHT) keys_[1] = v;
      if (sc == SDL_SCANCODE_S || sc == SDL_SCANCODE_DOWN) keys_[2] = v;
      if (sc == SDL_SCANCODE_W || sc == SDL_SCANCODE_UP) keys_[3] = v;
      if (sc == SDL_SCANCODE_ESCAPE && down) ReleaseMouse();
      for (const KeyButton& k : kKeyButtons)
        if (k.key == sc) Button(engine, k.name, down);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (ev.motion.which == SDL_TOUCH_MOUSEID || TouchFromMouse()) break;
      if (mouseCaptured_) {
        const float k = kMouseUnitsPerPixel;
        in.AddAxisDelta("Mouse X", static_cast<float>(ev.motion.xrel) * k);
        in.AddAxisDelta("Mouse Y", -static_cast<float>(ev.motion.yrel) * k);  // up is positive
        break;
      }
      lastMouse_ = ToReference(window, static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
      if (mouseDown_) in.PointerMove(0, lastMouse_);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (ev.button.which == SDL_TOUCH_MOUSEID || TouchFromMouse()) break;
      bool down = ev.type == SDL_MOUSEBUTTONDOWN;
      if (mouseCaptured_) {
        if (ev.button.button == SDL_BUTTON_LEFT) Button(engine, "Fire1", down);
        if (ev.button.button == SDL_BUTTON_RIGHT) Button(engine, "Fire2", down);
        break;
      }
      if (ev.button.button != SDL_BUTTON_LEFT) {
        if (ev.button.button == SDL_BUTTON_RIGHT) Button(engine, "Fire2", down);
        break;
      }
      Vec2 p = ToReference(window, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
      lastMouse_ = p;
      if (down) {
        if (inLevel && !PointerRouter::HitTest(engine, p)) {
          // A click on the game itself takes the mouse for looking.
          if (SDL_SetRelativeMouseMode(SDL_TRUE) == 0) mouseCaptured_ = true;
          break;
        }
        mouseDown_ = true;
        in.PointerDown(0, p);
      } else if (mouseDown_) {
        mouseDown_ = false;
        in.PointerUp(0, p);
      }
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int w = 1280, h = 720;
      if (window) SDL_GetWindowSize(window, &w, &h);
      Vec2 p = ToReference(window, ev.tfinger.x * static_cast<float>(w), ev.tfinger.y * static_cast<float>(h));
      int64_t key = static_cast<int64_t>(ev.tfinger.fingerId);
      if (ev.type == SDL_FINGERDOWN) {
        Finger f;
        f.id = nextFingerId_++;
        if (nextFingerId_ > 1000000) nextFingerId_ = 1;
        f.origin = f.last = p;
        if (PointerRouter::HitTest(engine, p))
          f.role = Finger::Widget;
        else
          f.role = p.x < UiRect::kReferenceWidth * 0.5f ? Finger::Stick : Finger::Look;
        fingers_[key] = f;
        in.PointerDown(f.id, p);
        break;
      }
      auto it = fingers_.find(key);
      if (it == fingers_.end()) break;
      Finger& f = it->second;
      if (f.role == Finger::Look) {
        const float k = kTouchUnitsPerPixel;
        in.AddAxisDelta("Mouse X", (p.x - f.last.x) * k);
        in.AddAxisDelta("Mouse Y", -(p.y - f.last.y) * k);
      }
      if (f.role == Finger::Stick) {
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
      if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which)) {
        pads_.push_back(pad);
        LogLine(std::string("Input: gamepad connected: ") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
      }
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      SDL_JoystickID id = ev.cdevice.which;
      for (size_t i = 0; i < pads_.size(); ++i)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i])) == id) {
          SDL_GameControllerClose(pads_[i]);
          pads_.erase(pads_.begin() + static_cast<long>(i));
          break;
        }
      padMove_ = padLook_ = {};
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      float v = StickValue(ev.caxis.value);
      switch (ev.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: padMove_.x = v; break;
        case SDL_CONTROLLER_AXIS_LEFTY: padMove_.y = -v; break;
        case SDL_CONTROLLER_AXIS_RIGHTX: padLook_.x = v; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: padLook_.y = -v; break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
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
      for (const PadButton& b : kPadButtons)
        if (b.button == ev.cbutton.button) Button(engine, b.name, ev.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll(engine);
      break;
    default: break;
  }
}

void DeviceInput::Update(Engine& engine, float unscaledSeconds, bool inLevel) {
  Input& in = engine.Get<Input>();
  if (!inLevel) ReleaseMouse();
  float h = keys_[1] - keys_[0] + padMove_.x + stickAxes_.x;
  float v = keys_[3] - keys_[2] + padMove_.y + stickAxes_.y;
  in.SetAxis("Horizontal", std::clamp(h, -1.0f, 1.0f));
  in.SetAxis("Vertical", std::clamp(v, -1.0f, 1.0f));
  if (padLook_.x != 0 || padLook_.y != 0) {
    float k = kStickUnitsPerSecond * std::clamp(unscaledSeconds, 0.0f, 0.1f);
    in.AddAxisDelta("Mouse X", padLook_.x * k);
    in.AddAxisDelta("Mouse Y", padLook_.y * k);
  }
}

TouchOverlay DeviceInput::Overlay() const {
  TouchOverlay o;
  for (auto& [key, f] : fingers_)
    if (f.role == Finger::Stick) {
      o.stickActive = true;
      o.stickOrigin = f.origin;
      Vec2 d = f.last - f.origin;
      float len = std::sqrt(d.x * d.x + d.y * d.y);
      if (len > kStickRadius) d = d * (kStickRadius / len);
      o.stickKnob = f.origin + d;
    }
  return o;
}

}  // namespace outpost::render
