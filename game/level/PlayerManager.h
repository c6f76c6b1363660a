#pragma once
// The player's health watcher, on the player object: fills the health bar from the player
// framework's damage handler, offers a rewarded health refill once when health runs low, and
// reacts to death (team battle: the respawn sequence of PlayerDeath; every other mode: the
// mission failed screen or the free-mode panel 1.5 s later, unless a refill brings the player
// back before then). It also shakes the camera while an earthquake is on (`temp`, set by the
// bomb devices).
#include "platform/core/Registry.h"

namespace outpost {

class Image;
class LevelManagerScript;
class PlayerDamageHandler;
class PlayerEventHandler;

class PlayerManager : public Component {
 public:
  // Becomes Instance; finds the damage handler on its object and the event handler in the scene.
  void OnCreate() override;
  void OnUpdate() override;

  Ref<outpost::PlayerDamageHandler> damageHandler;  // its CurrentHealth is the player's health (state)
  Ref<outpost::PlayerEventHandler> PlayerEventHandler;  // shakes the camera (state)
  bool temp = false;               // earthquake: the camera shakes every frame while true (state)
  Ref<Image> healthBar;            // the health bar, fill = health / 100
  Ref<Entity> RewardedScene;       // the low-health refill offer (a rewarded video)
  bool isOnceScene = false;        // the offer has been shown (state)
  Ref<Entity> missionFailedScreen; // the mission failed screen
  Ref<Entity> FreeModePanel;       // the free-mode result panel
  Ref<Entity> crossHair;           // hidden on death
  Ref<LevelManagerScript> levelManager;  // the level's control shell; its live instance when empty
  bool isMissionFaiiled = false;   // death has been handled (state); the spelling scene data uses

  static constexpr ClassInstance<PlayerManager> Instance{};

  // Mutes the level, plays the failed music and opens the failed screen (free mode: the
  // free-mode panel). Scheduled by name 1.5 s after death.
  void ShowMissionFailedScreen();

  static void Reflect(ClassBuilder<PlayerManager>& c);

 private:
  void LowHealth(int mode);
  void Death(int mode);
  // Health came back above 0 before the failed screen opened: the level goes on.
  void BackFromDeath();
  bool lowAnnounced_ = false;  // team battle: the low-health announcement of this drop has sounded
};

}  // namespace outpost
