#pragma once
// Keys, mouse and gamepad in a level, on top of the touch controls: the buttons of the input
// service press the level's own widgets (so whatever a control does on screen, its key does
// too), Esc and the pad's Start open and close the pause menu, the pointer is held for
// looking only while play runs with nothing open over it, the touch stick and fire buttons
// step out of sight while another device plays and come back at the first touch, a shade
// dims whatever an open panel covers, and a one-line hint of the keys shows when the level
// starts.
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class Button;
class Text;

class DeviceControls : public Component {
 public:
  // The stored keys into the input service (a level opened straight from a script has them too).
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  Ref<Entity> PauseMenu;                 // the pause menu; open while shown on a frozen game
  Ref<Button> pauseButton;               // the HUD's pause button (Esc when the menu is closed)
  Ref<Button> resumeButton;              // the pause menu's resume (Esc when it is open)
  Ref<Button> weapon1Button, weapon2Button;              // "Weapon1", "Weapon2"
  Ref<Button> nextWeaponButton, previousWeaponButton;    // "SwitchWeapon", "PreviousWeapon"
  Ref<Button> grenadeButton;             // "Grenade": the level's grenade control
  Ref<Button> medKitButton;              // "Heal": the level's med-kit control
  std::vector<Ref<Entity>> panels;       // screens that stop play while shown (popups, result screens)
  std::vector<Ref<Entity>> dimmed;       // screens dimmed behind while shown (the pause menu too)
  std::vector<Ref<Entity>> shades;       // shades[i]: the full-screen shade behind dimmed[i]
  std::vector<Ref<Entity>> touchOnly;    // controls for fingers only (stick, fire buttons); carry a CanvasGroup
  Ref<Text> controlsHint;                // the hint label, shown at the start unless the player is on touch
  float hintSeconds = 8;                 // real seconds the hint stays

  bool playing = false;                  // play runs with nothing open over it (state)
  bool touchShown = true;                // the touch-only controls are in sight (state)

  static void Reflect(ClassBuilder<DeviceControls>& c);

 private:
  bool PanelOpen() const;
  void ShowTouchControls(bool shown);
  void Press(const Ref<Button>& button, const char* field);
  double hintUntil_ = 0;  // unscaled time the hint goes
};

}  // namespace outpost
