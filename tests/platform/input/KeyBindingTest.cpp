// Keys drive buttons through the input service's bindings: the defaults, a rebound key that
// takes its button over (the button that had it gets the old key, so no key drives two),
// alternates that keep moving, and the last key a rebinding screen waits for.
#include <gtest/gtest.h>

#include "game/GameClasses.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace outpost {
namespace {

class KeyBindingTest : public ::testing::Test {
 protected:
  KeyBindingTest() {
    RegisterGameClasses();
    InstallPlatformModules(engine_);
  }
  Input& In() { return engine_.Get<Input>(); }
  void Frame() { engine_.RunFrame(1.0 / 60); }
  Engine engine_;
};

TEST_F(KeyBindingTest, AKeyPressesItsButtonAndARebindSwapsKeys) {
  In().KeyDown("R");
  Frame();
  EXPECT_TRUE(In().GetButtonDown("Reload"));
  EXPECT_EQ(In().KeyPressed(), "R");
  EXPECT_EQ(In().ActiveDevice(), InputDevice::MouseKeyboard);
  In().KeyUp("R");
  Frame();
  EXPECT_TRUE(In().GetButtonUp("Reload"));
  EXPECT_EQ(In().KeyPressed(), "");

  // Reload on G: the grenade takes R.
  ASSERT_TRUE(In().BindKey("Reload", "G"));
  EXPECT_EQ(In().KeyOf("Reload"), "G");
  EXPECT_EQ(In().KeyOf("Grenade"), "R");
  In().KeyDown("G");
  Frame();
  EXPECT_TRUE(In().GetButtonDown("Reload"));
  EXPECT_FALSE(In().GetButtonDown("Grenade"));
  In().KeyUp("G");

  EXPECT_FALSE(In().BindKey("NoSuchButton", "K"));
  EXPECT_FALSE(In().BindKey("Reload", ""));
  In().ResetKeyBindings();
  EXPECT_EQ(In().KeyOf("Reload"), "R");
}

TEST_F(KeyBindingTest, HeldKeysAndAlternatesAnswerAtOnce) {
  In().KeyDown("Up");
  EXPECT_TRUE(In().ButtonKeyHeld("MoveForward")) << "the arrow is W's alternate";
  In().KeyDown("W");
  In().KeyUp("Up");
  EXPECT_TRUE(In().ButtonKeyHeld("MoveForward")) << "W still holds it";
  Frame();
  EXPECT_TRUE(In().GetButton("MoveForward"));
  In().KeyUp("W");
  EXPECT_FALSE(In().ButtonKeyHeld("MoveForward"));
  // Binding the arrow itself drops it as an alternate of the button.
  ASSERT_TRUE(In().BindKey("Jump", "Up"));
  In().KeyDown("Up");
  EXPECT_FALSE(In().ButtonKeyHeld("MoveForward"));
  EXPECT_TRUE(In().ButtonKeyHeld("Jump"));
}

}  // namespace
}  // namespace outpost
