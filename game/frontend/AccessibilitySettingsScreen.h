#pragma once
// The accessibility part of the menu's settings: the side colours (standard or a palette that
// stays apart for colour-blind players), subtitles on or off, the menus' text size (stepping
// 100, 125 and 150 %) and whether the FIRE buttons fire per tap or while held. Each press is
// written to the settings store at once; the levels and the renderer read the keys where they
// use them, so the next frame shows the change.
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class Image;
class Text;

class AccessibilitySettingsScreen : public Component {
 public:
  // Reads the stored choices each time the screen opens.
  void OnEnable() override;

  Ref<Text> paletteLabel;                    // the palette button's label
  Ref<Image> btnSubtitles;                   // the subtitles button's picture
  std::vector<std::string> btnOnOffSprites;  // [0] off picture, [1] on picture
  Ref<Text> textSizeLabel;                   // "TEXT SIZE 125%"
  Ref<Text> fireLabel;                       // the fire-button choice's label
  // The palette button's label by palette, the fire button's by way (tap, hold).
  std::vector<std::string> paletteTexts{"COLOURS STANDARD", "COLOURS COLOUR-BLIND"};
  std::vector<std::string> fireTexts{"FIRE BUTTON TAP", "FIRE BUTTON HOLD"};

  void BtnOnPaletteClick();
  void BtnOnSubtitlesClick();
  void BtnOnTextSizeClick();
  void BtnOnHoldFireClick();

  static void Reflect(ClassBuilder<AccessibilitySettingsScreen>& c);

 private:
  void Show();
  void ShowChoice(Text* label, const std::vector<std::string>& texts, const char* field, int choice);
};

}  // namespace outpost
