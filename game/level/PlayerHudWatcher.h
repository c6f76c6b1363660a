#pragma once
// The game's addition to the player framework's on-screen display (PainHud and the health
// figure), on the player object: every frame it reads the player's health as a whole number
// (never below 0) and, when it reaches 0 outside team battle, shows PlayerManager's mission
// failed screen 2 s (game time) later and stops time, unless health is back above 0 by then.
// In team battle the player comes back (PlayerDeath), so a death there only leaves a line in
// the log.
#include "platform/core/Registry.h"

namespace outpost {

class PlayerDamageHandler;
class Text;

class PlayerHudWatcher : public Component {
 public:
  void OnUpdate() override;

  Ref<Text> healthText;  // optional: shows the whole-number health
  int shownHealth = 0;   // the health as the display reads it (state)

  // Shows PlayerManager's missionFailedScreen and sets the time scale to 0. Scheduled by name
  // 2 s after death.
  void ShowFailedAndStopTime();

  static void Reflect(ClassBuilder<PlayerHudWatcher>& c);

 private:
  bool deathSeen_ = false;  // this death has been handled (armed again once health is above 0)
};

}  // namespace outpost
