#pragma once
// The controls part of the menu's settings: invert-Y on or off, and one row per rebindable
// key. Pressing a row's key button waits for the next key (Esc gives up) and stores it for
// that control; a key another control had goes to that control's old key, so no key drives
// two controls. DEFAULTS puts every key back.
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class Image;
class Text;

class ControlSettingsScreen : public Component {
 public:
  // Reads the stored keys and invert-Y each time the settings open.
  void OnEnable() override;
  void OnUpdate() override;

  std::vector<std::string> actions;    // the input service's button names, one per row
  std::vector<Ref<Text>> keyLabels;    // keyLabels[i] shows the key of actions[i]
  Ref<Image> btnInvertY;               // the invert-Y button's picture
  std::vector<std::string> btnOnOffSprites;  // [0] off picture, [1] on picture
  std::string waitingText = "PRESS A KEY";   // a row's label while it waits

  int waitingFor = -1;                 // the row waiting for a key, -1 none (state)

  void BtnRebind(int row);
  void BtnDefaults();
  void BtnOnInvertYClick();

  static void Reflect(ClassBuilder<ControlSettingsScreen>& c);

 private:
  void ShowKeys();
  void ShowInvertY();
};

}  // namespace outpost
