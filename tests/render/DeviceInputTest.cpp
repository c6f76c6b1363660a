// Device events become the engine's input: keys and sticks as axes and buttons, fingers as
// the virtual stick, look drags and widget presses, typing into a focused text field.
#include <gtest/gtest.h>

#include <SDL.h>

#include "game/GameClasses.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiRect.h"
#include "render/DeviceInput.h"

namespace outpost::render {
namespace {

class DeviceInputTest : public ::testing::Test {
 protected:
  DeviceInputTest() {
    RegisterGameClasses();
    InstallPlatformModules(engine_);
  }
  void Send(const SDL_Event& ev, bool inLevel = true) { device_.Handle(engine_, nullptr, ev, inLevel); }
  void Key(SDL_Scancode key, bool down) {
    SDL_Event ev{};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.keysym.scancode = key;
    Send(ev);
  }
  // A finger at reference px (the window is the reference size here).
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event ev{};
    ev.type = type;
    ev.tfinger.fingerId = id;
    ev.tfinger.x = x / 1280.0f;
    ev.tfinger.y = y / 720.0f;
    Send(ev);
  }
  void Frame() {
    device_.Update(engine_, 1.0f / 60, true);
    engine_.RunFrame(1.0 / 60);
  }
  Input& In() { return engine_.Get<Input>(); }

  Engine engine_;
  DeviceInput device_;
};

TEST_F(DeviceInputTest, KeysMoveAndPressNamedButtons) {
  Key(SDL_SCANCODE_W, true);
  Key(SDL_SCANCODE_D, true);
  Key(SDL_SCANCODE_R, true);
  Frame();
  EXPECT_EQ(In().GetAxis("Vertical"), 1.0f);
  EXPECT_EQ(In().GetAxis("Horizontal"), 1.0f);
  EXPECT_TRUE(In().GetButtonDown("Reload"));
  Key(SDL_SCANCODE_A, true);  // both sides held: no sideways movement
  Key(SDL_SCANCODE_W, false);
  Key(SDL_SCANCODE_R, false);
  Frame();
  EXPECT_EQ(In().GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(In().GetAxis("Vertical"), 0.0f);
  EXPECT_TRUE(In().GetButtonUp("Reload"));
  EXPECT_FALSE(In().GetButton("Reload"));
}

// The autopilot walks by writing the same axes: devices at rest leave them be (they used to
// set them back to 0 every frame, so the autopilot could not walk in a window or a page), and
// a key let go still stops the player.
TEST_F(DeviceInputTest, DevicesAtRestLeaveTheWalkingAxesToTheAutopilot) {
  In().SetAxis("Vertical", 0.5f);
  Frame();
  Frame();
  EXPECT_EQ(In().GetAxis("Vertical"), 0.5f);
  Key(SDL_SCANCODE_S, true);
  Frame();
  EXPECT_EQ(In().GetAxis("Vertical"), -1.0f);
  Key(SDL_SCANCODE_S, false);
  Frame();
  EXPECT_EQ(In().GetAxis("Vertical"), 0.0f);
}

// A pad's buttons by SDL's mapping: Start pauses, the shoulders walk the weapons; pulling the
// pad out lets go of what it held. Each device used becomes the active one.
TEST_F(DeviceInputTest, PadButtonsFollowTheMappingAndAPulledPadLetsGo) {
  auto pad = [&](Uint32 type, Uint8 button) {
    SDL_Event ev{};
    ev.type = type;
    ev.cbutton.button = button;
    Send(ev);
  };
  pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START);
  pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  Frame();
  EXPECT_TRUE(In().GetButtonDown("Pause"));
  EXPECT_TRUE(In().GetButtonDown("SwitchWeapon"));
  EXPECT_EQ(In().ActiveDevice(), InputDevice::Gamepad);
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 12345;
  Send(removed);
  Frame();
  EXPECT_FALSE(In().GetButton("SwitchWeapon")) << "nothing stays held by a pad that is gone";
  EXPECT_FALSE(In().GetButton("Pause"));

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 10;
  Send(motion);
  EXPECT_EQ(In().ActiveDevice(), InputDevice::MouseKeyboard);
  Finger(SDL_FINGERDOWN, 3, 900, 300);
  EXPECT_EQ(In().ActiveDevice(), InputDevice::Touch);
  Finger(SDL_FINGERUP, 3, 900, 300);
}

TEST_F(DeviceInputTest, LeftFingerIsTheStickRightFingerLooks) {
  Finger(SDL_FINGERDOWN, 11, 200, 500);
  Finger(SDL_FINGERMOTION, 11, 245, 410);  // half of the 90 px radius right, a whole one up
  Finger(SDL_FINGERDOWN, 12, 900, 300);
  Finger(SDL_FINGERMOTION, 12, 940, 290);
  Frame();
  // Up the full radius and right half of it: the stick is held to length 1.
  EXPECT_NEAR(In().GetAxis("Horizontal"), 0.447f, 1e-3);
  EXPECT_NEAR(In().GetAxis("Vertical"), 0.894f, 1e-3);
  EXPECT_NEAR(In().GetAxis("Mouse X"), 40 * DeviceInput::kTouchUnitsPerPixel, 1e-4);
  EXPECT_NEAR(In().GetAxis("Mouse Y"), 10 * DeviceInput::kTouchUnitsPerPixel, 1e-4);
  EXPECT_EQ(In().TouchCount(), 2);
  EXPECT_TRUE(device_.Overlay().stickActive);
  Finger(SDL_FINGERUP, 11, 245, 410);
  Frame();
  EXPECT_EQ(In().GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(In().GetAxis("Mouse X"), 0.0f);  // look movement lasts one frame
  EXPECT_FALSE(device_.Overlay().stickActive);
}

TEST_F(DeviceInputTest, AFingerOnAButtonPressesItAndDoesNotSteer) {
  Entity* canvas = engine_.Objects().CreateEntity("Canvas");
  canvas->AddComponent<Canvas>();
  Entity* fire = engine_.Objects().CreateEntity("Fire", canvas);
  UiRect* r = fire->AddComponent<UiRect>();
  r->anchorMin = r->anchorMax = {0.1f, 0.5f};  // centred on (128, 360), left half
  r->size = {120, 120};
  fire->AddComponent<Image>();
  int presses = 0;
  fire->AddComponent<Button>()->AddListener([&] { ++presses; });
  Finger(SDL_FINGERDOWN, 5, 130, 360);
  Finger(SDL_FINGERMOTION, 5, 150, 370);
  Frame();
  EXPECT_EQ(In().GetAxis("Horizontal"), 0.0f);
  EXPECT_TRUE(In().IsPointerOverWidget(1));
  Finger(SDL_FINGERUP, 5, 150, 370);
  Frame();
  EXPECT_EQ(presses, 1);
}

TEST_F(DeviceInputTest, AFocusedFieldTakesTheTypingInsteadOfTheGame) {
  Entity* e = engine_.Objects().CreateEntity("Name");
  InputField* field = e->AddComponent<InputField>();
  std::string ended;
  field->AddEndEditListener([&](const std::string& t) { ended = t; });
  field->focused = true;
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "Wé");
  Send(text);
  Key(SDL_SCANCODE_W, true);  // a letter while typing, not a step forward
  Frame();
  EXPECT_EQ(In().GetAxis("Vertical"), 0.0f);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_BACKSPACE;
  Send(key);
  EXPECT_EQ(field->text, "W");  // the whole two-byte character went
  key.key.keysym.sym = SDLK_RETURN;
  Send(key);
  EXPECT_EQ(ended, "W");
  EXPECT_FALSE(field->focused);
}

}  // namespace
}  // namespace outpost::render
