// The accessibility screen of the menu's settings, driven as a player does: each button
// stores its choice at once and shows it, a reopened screen shows what is stored, and a
// stored value that is no choice reads as the nearest one without being overwritten.
#include <gtest/gtest.h>

#include <string>

#include "game/core/AccessibilitySettings.h"
#include "tests/game/frontend/FrontEndFixture.h"

namespace outpost::test {
namespace {

class AccessibilityScreen : public FrontEndTest {
 protected:
  void Open() {
    OpenMenuFresh();
    Click("btnSetting");
    Click("BtnAccessibility");
    ASSERT_TRUE(Active("accessPanel"));
  }
};

TEST_F(AccessibilityScreen, EachButtonStoresItsChoiceAtOnceAndShowsIt) {
  Open();
  // A new save: the game as made.
  EXPECT_EQ(Label("accessPanel/BtnPalette/label"), "COLOURS STANDARD");
  EXPECT_EQ(Sprite("accessPanel/BtnSubtitles"), "toggle_off");
  EXPECT_EQ(Label("accessPanel/BtnTextSize/label"), "TEXT SIZE 100%");
  EXPECT_EQ(Label("accessPanel/BtnHoldFire/label"), "FIRE BUTTON TAP");

  struct Press {
    const char* button;
    const char* key;
    int stored;
    const char* shown;  // the label (or, for subtitles, the picture) after the press
  };
  const Press presses[] = {
      {"BtnPalette", kPaletteKey, 1, "COLOURS COLOUR-BLIND"}, {"BtnPalette", kPaletteKey, 0, "COLOURS STANDARD"},
      {"BtnSubtitles", kSubtitlesKey, 1, "toggle_on"},        {"BtnSubtitles", kSubtitlesKey, 0, "toggle_off"},
      {"BtnTextSize", kTextSizeKey, 125, "TEXT SIZE 125%"},   {"BtnTextSize", kTextSizeKey, 150, "TEXT SIZE 150%"},
      {"BtnTextSize", kTextSizeKey, 100, "TEXT SIZE 100%"},   {"BtnHoldFire", kHoldFireKey, 1, "FIRE BUTTON HOLD"},
      {"BtnHoldFire", kHoldFireKey, 0, "FIRE BUTTON TAP"},
  };
  for (const Press& p : presses) {
    SCOPED_TRACE(std::string(p.button) + " -> " + p.shown);
    Click(std::string("accessPanel/") + p.button);
    EXPECT_EQ(Store().GetInt(p.key, -1), p.stored);
    const std::string at = std::string("accessPanel/") + p.button;
    EXPECT_EQ(std::string(p.button) == "BtnSubtitles" ? Sprite(at) : Label(at + "/label"), p.shown);
  }
  Click("accessPanel/BtnSubtitles");
  Click("accessPanel/ok");
  EXPECT_FALSE(Active("accessPanel"));
  EXPECT_TRUE(Active("settingsPanel"));

  // Reopened after a launch, the screen shows the stored choices; stray values read as the
  // nearest choice, are logged, and stay stored until the player presses.
  Store().SetInt(kPaletteKey, 9);
  Store().SetInt(kTextSizeKey, 140);
  Click("BtnAccessibility");
  EXPECT_EQ(Sprite("accessPanel/BtnSubtitles"), "toggle_on");
  EXPECT_EQ(Label("accessPanel/BtnPalette/label"), "COLOURS STANDARD");
  EXPECT_TRUE(Logged("\"a11yPalette\" 9"));
  EXPECT_EQ(Label("accessPanel/BtnTextSize/label"), "TEXT SIZE 140%");
  EXPECT_EQ(Store().GetInt(kPaletteKey), 9);
  Click("accessPanel/BtnTextSize");
  EXPECT_EQ(Store().GetInt(kTextSizeKey), 150) << "a size between the steps goes to the next one";
  Click("accessPanel/BtnPalette");
  EXPECT_EQ(Store().GetInt(kPaletteKey), 1);
}

}  // namespace
}  // namespace outpost::test
