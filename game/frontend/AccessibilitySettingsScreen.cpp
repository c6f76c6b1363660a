/*
 * Shows four accessibility choices and moves each one on when its button is pressed. The settings
 * store holds the only state: a press reads the current value, writes the next one and calls Show,
 * which reads the store again and redraws everything. The write has to come before Show, or the
 * screen would still display the old choice.
 */
#include "game/frontend/AccessibilitySettingsScreen.h"

#include <algorithm>

#include "game/core/AccessibilitySettings.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace outpost {

namespace {
constexpr const char* kWho = "AccessibilitySettingsScreen";

// Any value other than 1 counts as off, so a stored 7 becomes 1 on the first press and 0 on the
// second.
void Flip(SettingsStore& store, const char* key) { store.SetInt(key, store.GetInt(key) == 1 ? 0 : 1); }
}  // namespace

void AccessibilitySettingsScreen::OnEnable() { Show(); }

void AccessibilitySettingsScreen::ShowChoice(Text* label, const std::vector<std::string>& texts, const char* field,
                                             int choice) {
  // An unset label is skipped without a message, so a scene may leave out a control.
  if (!label) return;
  // The list of texts can be set from outside and may be too short: with two texts, choice 2 keeps
  // the label as it was and logs under the field's name.
  if (choice < 0 || choice >= static_cast<int>(texts.size())) {
    GetEngine().LogOnce(std::string(kWho) + "." + field, std::string(kWho) + "." + field + ": no text for choice " +
                                                             std::to_string(choice) + " (has " +
                                                             std::to_string(texts.size()) + ")");
    return;
  }
  label->SetText(texts[static_cast<size_t>(choice)]);
}

void AccessibilitySettingsScreen::Show() {
  Engine& engine = GetEngine();
  ShowChoice(paletteLabel.get(), paletteTexts, "paletteTexts", StoredPalette(engine));
  ShowChoice(fireLabel.get(), fireTexts, "fireTexts", HoldToFireOn(engine) ? 1 : 0);
  if (textSizeLabel) textSizeLabel->SetText("TEXT SIZE " + std::to_string(StoredTextSize(engine)) + "%");
  if (btnSubtitles) {
    const size_t on = SubtitlesOn(engine) ? 1 : 0;
    // A list with one picture can still show "off"; only "on" then lacks a picture and is logged.
    if (on < btnOnOffSprites.size())
      btnSubtitles->SetSprite(btnOnOffSprites[on]);
    else
      engine.LogOnce(std::string(kWho) + ".btnOnOffSprites",
                     std::string(kWho) + ".btnOnOffSprites: needs an off and an on picture, has " +
                         std::to_string(btnOnOffSprites.size()));
  }
}

void AccessibilitySettingsScreen::BtnOnPaletteClick() {
  Engine& engine = GetEngine();
  // The remainder wraps the last palette to the first: with two choices, 1 becomes (1 + 1) % 2 =
  // 0.
  engine.Store().SetInt(kPaletteKey, (StoredPalette(engine) + 1) % kPaletteChoices);
  Show();
}

void AccessibilitySettingsScreen::BtnOnSubtitlesClick() {
  Flip(GetEngine().Store(), kSubtitlesKey);
  Show();
}

void AccessibilitySettingsScreen::BtnOnTextSizeClick() {
  Engine& engine = GetEngine();
  // The next size after the stored one; a size between two steps goes to the step above it.
  const int now = StoredTextSize(engine);
  // Finds the first size greater than the stored one, which needs kTextSizes in ascending order.
  // With 100, 125 and 150, a stored 110 gives 125 and 125 gives 150, while 150 finds nothing
  // greater and wraps to 100.
  auto next = std::upper_bound(kTextSizes.begin(), kTextSizes.end(), now);
  engine.Store().SetInt(kTextSizeKey, next == kTextSizes.end() ? kTextSizes.front() : *next);
  Show();
}

void AccessibilitySettingsScreen::BtnOnHoldFireClick() {
  Flip(GetEngine().Store(), kHoldFireKey);
  Show();
}

void AccessibilitySettingsScreen::Reflect(ClassBuilder<AccessibilitySettingsScreen>& c) {
  c.Field("paletteLabel", &AccessibilitySettingsScreen::paletteLabel);
  c.Field("paletteTexts", &AccessibilitySettingsScreen::paletteTexts);
  c.Field("btnSubtitles", &AccessibilitySettingsScreen::btnSubtitles);
  c.Field("btnOnOffSprites", &AccessibilitySettingsScreen::btnOnOffSprites);
  c.Field("textSizeLabel", &AccessibilitySettingsScreen::textSizeLabel);
  c.Field("fireLabel", &AccessibilitySettingsScreen::fireLabel);
  c.Field("fireTexts", &AccessibilitySettingsScreen::fireTexts);
  c.Op("BtnOnPaletteClick", &AccessibilitySettingsScreen::BtnOnPaletteClick);
  c.Op("BtnOnSubtitlesClick", &AccessibilitySettingsScreen::BtnOnSubtitlesClick);
  c.Op("BtnOnTextSizeClick", &AccessibilitySettingsScreen::BtnOnTextSizeClick);
  c.Op("BtnOnHoldFireClick", &AccessibilitySettingsScreen::BtnOnHoldFireClick);
}

}  // namespace outpost
