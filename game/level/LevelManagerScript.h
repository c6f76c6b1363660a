#pragma once
// The control shell of a level: the state behind the on-screen controls that are not weapons
// (fire mode, zoom, crouch, reload, sound, sensitivity), pause and resume, every way out of a
// level (restart, next level, a named scene, home), and feedback others trigger (headshot
// logo and sound, enemy gunshots, explosions).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class FpsInput;
class AudioSource;
class Image;
class Slider;
class Text;
struct SceneLoad;

class LevelManagerScript : public Component {
 public:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;

  Ref<AudioSource> source;              // plays all of the shell's one-shots
  Ref<Entity> headshot;                 // the headshot logo
  std::string headshotSoundEffect, explosionClip, btnClick;  // clip names
  std::vector<std::string> fireEffects; // enemy gunshots, one drawn per shot
  Ref<Text> equipName;                  // current weapon's name (written by weapon switching)
  std::vector<Ref<Entity>> btnFire;     // fire buttons of tap fire
  Ref<Entity> on, off;                  // fire-mode indicator: on in auto fire, off in tap fire
  Ref<Image> btnAutoFire;               // fire-mode button picture
  Ref<Image> btnSound;                  // sound button picture
  std::vector<std::string> btnOnOffSprites;  // [0] off picture, [1] on picture
  Ref<Slider> sensitivityHandler;       // look-sensitivity slider
  bool isAutoFiring = false;            // auto fire now (state); the crosshair tracking follows it
  bool isZoom = false, isCrouch = false, isWeaponReload = false;  // last requests (state)
  Ref<Entity> painHud;                  // object of the player framework's pain flash (PainHud)
  std::vector<Ref<Entity>> gameplayUI;  // gameplay controls; [12] may carry a box collider
  Ref<Entity> PauseMenu;
  Ref<Entity> slider2;                  // waiting indicator of the 3 s home and resume waits
  Ref<Entity> loadingScreen;
  Ref<Image> sceneProgression;          // loading bar, fill 0..1
  std::shared_ptr<SceneLoad> asyncLoadLevel;  // the load in progress (state)

  static constexpr ClassInstance<LevelManagerScript> instance{};

  // Fire mode.
  void BtnModeChanger();
  void BtnOnAutoFireClick();
  void TempAutoFireOff();
  void TempAutoFireOn();
  void SwitchToTapFire();
  void SwitchToAutoFire();
  // Requests to the player framework's input.
  void ISZoom();
  void OutFocus();
  void IsCrouchPlayer();
  void IsWeaponReload();
  // Settings.
  void OnBtnSound();
  void SetSensitivity(float value);
  // Pause.
  void PauseGame();
  void ResumeGame();
  Sequence Resume();
  void AudioList();
  void AudioList111();
  void IgnoreTime();
  // Display and feedback.
  void PlyOnClickSound();
  void SetGUIStatus(bool on);
  void SetGameplayUI(bool on);
  void StopEnemyAnimationScript(bool on);
  void StartEnemyAnim();
  void EnablingEnemyAnimation();
  void Headshot();
  void DisableHeadshotLogo();
  void TriggerFireSound();
  void PlayExplosionSoundEffect();
  void StopAllAudioSource();
  // Leaving the level.
  void LoadSceneWithName(std::string sceneName);
  void LoadSceneWithNameIntro(std::string sceneName);
  void BtnRestart();
  void BtnNextLevel();
  void OnClose();
  void Home();

  static void Reflect(ClassBuilder<LevelManagerScript>& c);

 private:
  int Mode() const;
  FpsInput* Controls() const;  // the player's controls, when they run
  void ShowPicture(const Ref<Image>& picture, int index, const char* field);
  void ApplySound();
  void SetAutoFiring(bool on);
  void SetSoldierGuns(bool on);
  void ZeroTeamClock();
  Sequence LoadLevel(std::string sceneName);
  Sequence HomeSequence();
};

}  // namespace outpost
