/*
 * Answers a level's buttons and sliders and the calls of other scripts. Fire mode, sound and
 * sensitivity are written to the settings store and then applied from what it holds, so pictures
 * and flags follow the store. Zoom, crouch and reload go to the running FpsInput, which is looked
 * up on each call. Pausing stops game time, and the home and resume waits and the delayed calls
 * count game time, so they stand still until it runs again. Restart, next level and named scenes
 * end in LoadLevel, which polls the load once per frame; Home waits and loads the menu directly.
 */
#include "game/level/LevelManagerScript.h"

#include "game/audio/GamePlaySoundHandler.h"
#include "game/core/ControlSettings.h"
#include "game/core/UserStatsHolder.h"
#include "game/core/CampaignSpawner.h"
#include "game/core/SoldierGuns.h"
#include "game/core/TeamCounters.h"
#include "game/core/TeamMatch.h"
#include "game/core/StoredCounters.h"
#include "platform/ai/SoldierAnimation.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/fps/CrosshairTracker.h"
#include "platform/fps/FpsInput.h"
#include "platform/fps/FpsPlayer.h"
#include "platform/fps/PainHud.h"
#include "platform/physics/BoxCollider.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace outpost {

namespace {
constexpr float kHeadshotLogoSeconds = 0.8f;  // game time the logo shows; a headshot inside it is not counted
constexpr float kHeadshotVolume = 0.6f;
constexpr float kFireVolume = 0.2f;
constexpr float kWaitSeconds = 3.0f;          // game time of the home and resume waits
constexpr float kEnemyAnimDelay = 2.0f;       // game time before the soldiers move again
constexpr size_t kColliderEntry = 12;         // gameplayUI entry that may carry a box collider

// An unset reference is skipped, so a scene may leave out objects it does not have.
void Show(const Ref<Entity>& e, bool on) {
  if (e) e->SetActive(on);
}

}  // namespace

// Without a holder the mode is 0, which Headshot treats as a mode with a stored tally and
// SetSoldierGuns sends to the campaign spawner.
int LevelManagerScript::Mode() const {
  const UserStatsHolder* h = UserStatsHolder::Instance.Get(GetEngine());
  return h ? h->modeID : 0;
}

// The result is null while no FpsInput runs, so callers test it before use and still keep their
// own flag up to date.
FpsInput* LevelManagerScript::Controls() const { return GetEngine().Objects().FindRunning<FpsInput>(); }

void LevelManagerScript::OnCreate() {
  (void)GetEngine().Store().GetFloat("isSensivity");  // read as the shell always has; the look control applies it
  instance.Set(this);
}

void LevelManagerScript::OnEnable() {
  ApplySound();
  // Setting the value without notifying keeps the slider's change handler from running just
  // because the stored value is being displayed.
  if (sensitivityHandler) sensitivityHandler->SetValueWithoutNotify(GetEngine().Store().GetFloat("isSensivity"));
}

void LevelManagerScript::OnStart() {
  Engine& engine = GetEngine();
  // The look control turns at the stored sensitivity from the first frame, not only once the
  // pause slider moves.
  if (auto* look = engine.Objects().FindComponent<FpsPlayer>()) ApplyLookSettings(engine, *look);
  // The weapon switcher stored 0 over the menu's fire mode when it was created; the start
  // toggle below inverts what is stored, so the level begins in the mode the menu chose and
  // stores it.
  FireModeChoice& choice = engine.Get<FireModeChoice>();
  // The opposite of the choice is stored because BtnOnAutoFireClick flips it below: choice 1
  // stores 0 and ends as 1, choice 0 stores 1 and ends as 0. With any other choice the stored
  // value stays and is simply flipped.
  if (choice.menuChoice == 0 || choice.menuChoice == 1) engine.Store().SetInt("isAutoFire", choice.menuChoice == 1 ? 0 : 1);
  // The choice is used up here, so a later start without a new one does not store it again.
  choice.menuChoice = -1;
  BtnModeChanger();
  Time& time = GetEngine().GetTime();
  // A scale left by a pause would hold up every game-time wait of the new level. Only values below
  // 1 are raised; a faster scale stays.
  if (time.timeScale < 1) time.timeScale = 1;
  BtnOnAutoFireClick();
}

// The index is checked against the list before use: 0 needs one picture, 1 needs two. The list's
// size is part of the log key, so the same shortage is reported once, not on each press.
void LevelManagerScript::ShowPicture(const Ref<Image>& picture, int index, const char* field) {
  if (!picture) return;
  if (index < 0 || index >= static_cast<int>(btnOnOffSprites.size())) {
    GetEngine().LogOnce("LevelManagerScript.btnOnOffSprites/" + std::to_string(btnOnOffSprites.size()),
                         "LevelManagerScript.btnOnOffSprites: needs an off and an on picture, has " +
                             std::to_string(btnOnOffSprites.size()) + "; " + field + " not changed");
    return;
  }
  picture->SetSprite(btnOnOffSprites[static_cast<size_t>(index)]);
}

// The fire-mode methods go through here so that the flag and the crosshair tracker change
// together. When no tracker runs, only the flag changes.
void LevelManagerScript::SetAutoFiring(bool onNow) {
  isAutoFiring = onNow;
  // The crosshair's tracking pulls the trigger while it holds a target in auto fire.
  if (auto* tracker = GetEngine().Objects().FindRunning<CrosshairTracker>()) tracker->SetAutoFire(onNow);
}

// Brings indicator, picture and tracker in line with the stored mode and writes nothing to the
// store. A stored value other than 0 or 1 leaves everything as it is. Tap fire also shows the fire
// buttons, while the auto branch does not touch them.
void LevelManagerScript::BtnModeChanger() {
  const int stored = GetEngine().Store().GetInt("isAutoFire");
  if (stored == 1) {
    ShowPicture(btnAutoFire, 1, "btnAutoFire");
    Show(on, true);
    Show(off, false);
    SetAutoFiring(true);
  } else if (stored == 0) {
    ShowPicture(btnAutoFire, 0, "btnAutoFire");
    for (auto& b : btnFire) Show(b, true);
    Show(on, false);
    Show(off, true);
    SetAutoFiring(false);
  }
}

void LevelManagerScript::BtnOnAutoFireClick() {
  SettingsStore& store = GetEngine().Store();
  // 0 becomes 1 and any other value becomes 0, so BtnModeChanger always finds a value it handles.
  store.SetInt("isAutoFire", store.GetInt("isAutoFire") == 0 ? 1 : 0);
  BtnModeChanger();
}

// The store is left alone, so TempAutoFireOn can still tell which mode the player chose.
void LevelManagerScript::TempAutoFireOff() { SetAutoFiring(false); }

// Auto fire comes back only if it is the stored mode; in tap fire the call does nothing.
void LevelManagerScript::TempAutoFireOn() {
  if (GetEngine().Store().GetInt("isAutoFire") == 1) SetAutoFiring(true);
}

// Changes the buttons and the tracking for now without storing the mode, so the next
// BtnModeChanger goes back to the stored one. StopFiring ends a pull begun in the mode being left.
void LevelManagerScript::SwitchToTapFire() {
  for (auto& b : btnFire) Show(b, true);
  SetAutoFiring(false);
  if (FpsInput* input = Controls()) input->StopFiring();
}

// The counterpart of SwitchToTapFire: the fire buttons go away because the crosshair tracking
// pulls the trigger. This mode is not stored either.
void LevelManagerScript::SwitchToAutoFire() {
  for (auto& b : btnFire) Show(b, false);
  SetAutoFiring(true);
  if (FpsInput* input = Controls()) input->StopFiring();
}

void LevelManagerScript::ISZoom() {
  // The zoom key flips the input's flag too: the button flips what is in effect.
  FpsInput* input = Controls();
  // If the key has already zoomed in, input->zoom is true while isZoom may still be false;
  // flipping the input's value gives false and zooms out on the first tap. Flipping isZoom would
  // ask for zoom again. Without an input the own flag is flipped.
  isZoom = !(input ? input->zoom : isZoom);
  if (input) input->SetZoom(isZoom);
}

// Zoom is set to off rather than flipped, so repeated calls do no harm.
void LevelManagerScript::OutFocus() {
  isZoom = false;
  if (FpsInput* input = Controls()) input->SetZoom(false);
}

void LevelManagerScript::IsCrouchPlayer() {
  FpsInput* input = Controls();
  // As with zoom, the input's own crouch flag is the one that gets flipped, and the local flag
  // only stands in when no input runs.
  isCrouch = !(input ? input->crouch : isCrouch);
  if (input) input->SetCrouch(isCrouch);
}

void LevelManagerScript::IsWeaponReload() {
  // The request is noted even when no input runs to carry it out.
  isWeaponReload = true;
  if (FpsInput* input = Controls()) input->Reload();
}

// Serves both OnEnable and the sound button, so picture and sources follow the same stored value.
// Any value but 0 counts as on.
void LevelManagerScript::ApplySound() {
  const bool soundOn = GetEngine().Store().GetInt("isSound") != 0;
  ShowPicture(btnSound, soundOn ? 1 : 0, "btnSound");
  // The argument is the opposite of soundOn: true silences the sources.
  GamePlaySoundHandler::SetAllAudioSource(GetEngine(), !soundOn);
}

void LevelManagerScript::OnBtnSound() {
  SettingsStore& store = GetEngine().Store();
  // 0 becomes 1 and anything else becomes 0, the same flip as for the fire mode.
  store.SetInt("isSound", store.GetInt("isSound") == 0 ? 1 : 0);
  ApplySound();
}

void LevelManagerScript::SetSensitivity(float value) {
  SettingsStore& store = GetEngine().Store();
  store.SetFloat("isSensivity", value);
  // The value is read back from the store, so the look control gets exactly what the next level
  // start will read.
  if (auto* look = GetEngine().Objects().FindComponent<FpsPlayer>()) look->SetSensitivity(store.GetFloat("isSensivity"));
}

// In mode 1 the soldiers stand in the match's two lists, and both sides are switched. In the other
// modes the campaign spawner does it, and the early return keeps the two ways apart.
void LevelManagerScript::SetSoldierGuns(bool enabled) {
  Engine& engine = GetEngine();
  if (Mode() == 1) {
    TeamMatch& match = engine.Get<TeamMatch>();
    SetGunsOf(match.enemyList, enabled);
    SetGunsOf(match.playerList, enabled);
    return;
  }
  // Without a live campaign spawner (a team match) the stand-in stops nothing.
  engine.Get<CampaignSpawner>().SetSoldierGuns(enabled);
}

// Volume, guns and time are stopped together, and ResumeGame undoes all three. With the scale at 0
// a running Wait does not end, so a sequence started during the pause hangs until time runs again.
void LevelManagerScript::PauseGame() {
  AudioListener::SetVolume(GetEngine(), 0);
  SetSoldierGuns(false);
  GetEngine().GetTime().timeScale = 0;
}

// Time runs again at once, but the pause menu is not touched here; Resume hides it when its wait
// is over.
void LevelManagerScript::ResumeGame() {
  GetEngine().GetTime().timeScale = 1;
  AudioListener::SetVolume(GetEngine(), 1);
  SetSoldierGuns(true);
}

Sequence LevelManagerScript::Resume() {
  Show(slider2, true);
  co_await Wait(kWaitSeconds);  // game time: ends only once ResumeGame has let time run
  Show(PauseMenu, false);
  Show(slider2, false);
}

// These three change the volume or the time scale alone, where PauseGame and ResumeGame also
// switch the soldiers' guns.
void LevelManagerScript::AudioList() { AudioListener::SetVolume(GetEngine(), 0); }
void LevelManagerScript::AudioList111() { AudioListener::SetVolume(GetEngine(), 1); }
void LevelManagerScript::IgnoreTime() { GetEngine().GetTime().timeScale = 0; }

void LevelManagerScript::PlyOnClickSound() {
  if (source) source->PlayOneShot(btnClick, 1.0f);
}

// The PainHud on the assigned object is preferred. If the object is unset or carries none, a
// running PainHud found in the scene is used, and if there is none either, nothing happens.
void LevelManagerScript::SetGUIStatus(bool drawing) {
  if (auto* hud = painHud ? painHud->GetComponent<PainHud>() : nullptr)
    hud->SetDrawing(drawing);
  else if (auto* any = GetEngine().Objects().FindRunning<PainHud>())
    any->SetDrawing(drawing);
}

void LevelManagerScript::SetGameplayUI(bool shown) {
  for (auto& e : gameplayUI) Show(e, shown);
  // Entry 12 exists only in a list of 13 or more, so shorter lists stop here.
  if (gameplayUI.size() <= kColliderEntry) return;
  // The collider is switched off whether the controls are being shown or hidden.
  if (Entity* e = gameplayUI[kColliderEntry].get())
    if (auto* box = e->GetComponent<BoxCollider>()) box->SetEnabled(false);
}

// The argument is the state the animations get, not a request to stop: true lets the soldiers
// move, false freezes them.
void LevelManagerScript::StopEnemyAnimationScript(bool enabled) {
  for (SoldierAnimation* c : GetEngine().Objects().FindComponents<SoldierAnimation>(true)) c->SetEnabled(enabled);
}

// The delayed call goes by name, so renaming EnablingEnemyAnimation means changing this string and
// the entry in Reflect too.
void LevelManagerScript::StartEnemyAnim() { Invoke("EnablingEnemyAnimation", kEnemyAnimDelay); }
void LevelManagerScript::EnablingEnemyAnimation() { StopEnemyAnimationScript(true); }

// The visible logo doubles as the lock against counting twice: a second headshot 0.5 s after the
// first is dropped, one after 1 s counts again. With no logo assigned there is no such lock, and
// each call that passes the clip test counts.
void LevelManagerScript::Headshot() {
  // A source that has the headshot as its own clip is playing it already. An unset clip name
  // matches nothing, so an unconfigured sound never blocks the count.
  if (source && !headshotSoundEffect.empty() && source->clip == headshotSoundEffect) return;
  if (headshot && headshot->ActiveSelf()) return;
  Show(headshot, true);
  // Hiding the logo also opens the count again, so this delay sets how close together two counted
  // headshots can be.
  Invoke("DisableHeadshotLogo", kHeadshotLogoSeconds);
  if (source && !headshotSoundEffect.empty()) source->PlayOneShot(headshotSoundEffect, kHeadshotVolume);
  const int mode = Mode();
  // Modes 0 and 4 add to the stored tally, which outlasts the level. The others add a point and a
  // streak point to the match, if there is one.
  if (mode == 0 || mode == 4) {
    SettingsStore& store = GetEngine().Store();
    AddToCounter(store, "Headshot", 1, kTallyRange, "LevelManagerScript");
  } else if (TeamMatch* match = GetEngine().Find<TeamMatch>()) {
    ++match->points;
    ++match->streakPoints;
  }
}

void LevelManagerScript::DisableHeadshotLogo() { Show(headshot, false); }

void LevelManagerScript::TriggerFireSound() {
  if (fireEffects.empty()) {
    GetEngine().LogOnce("LevelManagerScript.fireEffects", "LevelManagerScript.fireEffects: empty; no gunshot sound");
    return;
  }
  // The upper end is not drawn: four clips give 0 to 3. An empty list has already returned above,
  // as it has no index to draw.
  const int i = GetEngine().GetRandom().Range(0, static_cast<int>(fireEffects.size()));
  if (source) source->PlayOneShot(fireEffects[static_cast<size_t>(i)], kFireVolume);
}

void LevelManagerScript::PlayExplosionSoundEffect() {
  if (source) source->PlayOneShot(explosionClip, 1.0f);
}

// Stops what is playing now; sources can be started again afterwards, unlike with a mute.
void LevelManagerScript::StopAllAudioSource() {
  for (AudioSource* s : FindAllAudioSources(GetEngine())) s->Stop();
}

void LevelManagerScript::ZeroTeamClock() { GetEngine().Get<TeamMatch>().ZeroClock(); }

// The name is taken by value because the sequence goes on over many frames, after the caller's
// string may be gone.
Sequence LevelManagerScript::LoadLevel(std::string sceneName) {
  Show(loadingScreen, true);
  GetEngine().Get<TeamCounters>().Zero();
  asyncLoadLevel = GetEngine().Scenes().LoadSceneAsync(sceneName);
  // The local pointer keeps this load alive and polled even if another call replaces
  // asyncLoadLevel meanwhile.
  std::shared_ptr<SceneLoad> load = asyncLoadLevel;
  // Waiting by frame and not by game time lets the bar move while the game is paused. A progress
  // of 0.45 fills half of it. A null load skips the loop.
  while (load && !load->done && !load->failed) {
    // The platform reports 0.9 when the scene is ready to switch: the bar is full then.
    if (sceneProgression) sceneProgression->SetFillAmount(load->progress / 0.9f);
    co_await NextFrame{};
  }
  // Only a failure takes the loading screen away again, so the player gets the level back.
  if (load && load->failed) {
    LogLine("LevelManagerScript: loading \"" + sceneName + "\" failed: " + load->error + "; the level goes on");
    Show(loadingScreen, false);
  }
}

// An empty name is replaced by that of the active scene, which reloads the level. In mode 1 the
// match clock is set back as well.
void LevelManagerScript::LoadSceneWithName(std::string sceneName) {
  GetEngine().Get<TeamCounters>().Zero();
  if (sceneName.empty() && GetEngine().Scenes().ActiveScene()) sceneName = GetEngine().Scenes().ActiveScene()->Name();
  StartSequence(LoadLevel(sceneName));
  if (Mode() == 1) {
    GetEngine().Get<TeamCounters>().Zero();
    ZeroTeamClock();
  }
}

// Passes the name on as it is, without the active scene as a substitute and without touching the
// match clock.
void LevelManagerScript::LoadSceneWithNameIntro(std::string sceneName) { StartSequence(LoadLevel(std::move(sceneName))); }

void LevelManagerScript::BtnRestart() {
  // A restart from the pause menu arrives with the volume at 0. The time scale is put right by
  // OnStart once the scene is loaded.
  AudioListener::SetVolume(GetEngine(), 1);
  if (Mode() == 1) {
    GetEngine().Get<TeamCounters>().Zero();
    ZeroTeamClock();
  }
  StartSequence(LoadLevel(GetEngine().Scenes().ActiveScene() ? GetEngine().Scenes().ActiveScene()->Name() : std::string()));
}

// The level number goes up before the load starts, because the placement manager reads it when the
// scene begins and picks the layout by it: after level 7 the number is 8.
void LevelManagerScript::BtnNextLevel() {
  Entity* holderObject = GetEngine().Objects().FindWithTag("MainDataHolder");
  UserStatsHolder* holder = holderObject ? holderObject->GetComponent<UserStatsHolder>() : nullptr;
  if (holder)
    holder->selectedLevelID += 1;
  else
    LogLine("LevelManagerScript: no object tagged \"MainDataHolder\"; the level number stays");
  LoadSceneWithName("");
}

void LevelManagerScript::OnClose() { BtnNextLevel(); }

// Counters and match clock are zeroed in every mode and before the wait, so they are clear even
// while the sequence still stands.
void LevelManagerScript::Home() {
  GetEngine().Get<TeamCounters>().Zero();
  ZeroTeamClock();
  StartSequence(HomeSequence());
}

// From a paused game the wait does not end until time runs, and the menu is not loaded before
// that.
Sequence LevelManagerScript::HomeSequence() {
  Show(slider2, true);
  co_await Wait(kWaitSeconds);  // game time
  Engine& engine = GetEngine();
  engine.Scenes().LoadScene("MainMenu");
  // The menu's own holder then becomes the selection and starts from its initial values.
  Entity* holder = UserStatsHolder::Instance.IsLive(GetEngine()) ? UserStatsHolder::Instance.Get(GetEngine())->GetEntity()
                                                      : engine.Objects().FindWithTag("MainDataHolder");
  if (holder) engine.Objects().Destroy(holder);
}

// The names here are what scene data and calls by name refer to, so they have to stay the same
// when a member is renamed. State marks values that change during play.
void LevelManagerScript::Reflect(ClassBuilder<LevelManagerScript>& c) {
  c.Field("source", &LevelManagerScript::source);
  c.Field("headshot", &LevelManagerScript::headshot);
  c.Field("headshotSoundEffect", &LevelManagerScript::headshotSoundEffect);
  c.Field("explosionClip", &LevelManagerScript::explosionClip);
  c.Field("btnClick", &LevelManagerScript::btnClick);
  c.Field("fireEffects", &LevelManagerScript::fireEffects);
  c.Field("equipName", &LevelManagerScript::equipName);
  c.Field("btnFire", &LevelManagerScript::btnFire);
  c.Field("on", &LevelManagerScript::on);
  c.Field("off", &LevelManagerScript::off);
  c.Field("btnAutoFire", &LevelManagerScript::btnAutoFire);
  c.Field("btnSound", &LevelManagerScript::btnSound);
  c.Field("btnOnOffSprites", &LevelManagerScript::btnOnOffSprites);
  c.Field("sensitivityHandler", &LevelManagerScript::sensitivityHandler);
  c.State("isAutoFiring", &LevelManagerScript::isAutoFiring);
  c.State("isZoom", &LevelManagerScript::isZoom);
  c.State("isCrouch", &LevelManagerScript::isCrouch);
  c.State("isWeaponReload", &LevelManagerScript::isWeaponReload);
  c.Field("painHud", &LevelManagerScript::painHud);
  c.Field("gameplayUI", &LevelManagerScript::gameplayUI);
  c.Field("PauseMenu", &LevelManagerScript::PauseMenu);
  c.Field("slider2", &LevelManagerScript::slider2);
  c.Field("loadingScreen", &LevelManagerScript::loadingScreen);
  c.Field("sceneProgression", &LevelManagerScript::sceneProgression);

  c.Op("BtnModeChanger", &LevelManagerScript::BtnModeChanger);
  c.Op("BtnOnAutoFireClick", &LevelManagerScript::BtnOnAutoFireClick);
  c.Op("TempAutoFireOff", &LevelManagerScript::TempAutoFireOff);
  c.Op("TempAutoFireOn", &LevelManagerScript::TempAutoFireOn);
  c.Op("SwitchToTapFire", &LevelManagerScript::SwitchToTapFire);
  c.Op("SwitchToAutoFire", &LevelManagerScript::SwitchToAutoFire);
  c.Op("ISZoom", &LevelManagerScript::ISZoom);
  c.Op("OutFocus", &LevelManagerScript::OutFocus);
  c.Op("IsCrouchPlayer", &LevelManagerScript::IsCrouchPlayer);
  c.Op("IsWeaponReload", &LevelManagerScript::IsWeaponReload);
  c.Op("OnBtnSound", &LevelManagerScript::OnBtnSound);
  c.Op("SetSensitivity", &LevelManagerScript::SetSensitivity);
  c.Op("PauseGame", &LevelManagerScript::PauseGame);
  c.Op("ResumeGame", &LevelManagerScript::ResumeGame);
  c.Op("Resume", &LevelManagerScript::Resume);
  c.Op("AudioList", &LevelManagerScript::AudioList);
  c.Op("AudioList111", &LevelManagerScript::AudioList111);
  c.Op("IgnoreTime", &LevelManagerScript::IgnoreTime);
  c.Op("PlyOnClickSound", &LevelManagerScript::PlyOnClickSound);
  c.Op("SetGUIStatus", &LevelManagerScript::SetGUIStatus);
  c.Op("SetGameplayUI", &LevelManagerScript::SetGameplayUI);
  c.Op("StopEnemyAnimationScript", &LevelManagerScript::StopEnemyAnimationScript);
  c.Op("StartEnemyAnim", &LevelManagerScript::StartEnemyAnim);
  c.Op("EnablingEnemyAnimation", &LevelManagerScript::EnablingEnemyAnimation);
  c.Op("Headshot", &LevelManagerScript::Headshot);
  c.Op("DisableHeadshotLogo", &LevelManagerScript::DisableHeadshotLogo);
  c.Op("TriggerFireSound", &LevelManagerScript::TriggerFireSound);
  c.Op("PlayExplosionSoundEffect", &LevelManagerScript::PlayExplosionSoundEffect);
  c.Op("StopAllAudioSource", &LevelManagerScript::StopAllAudioSource);
  c.Op("LoadSceneWithName", &LevelManagerScript::LoadSceneWithName);
  c.Op("LoadSceneWithNameIntro", &LevelManagerScript::LoadSceneWithNameIntro);
  c.Op("BtnRestart", &LevelManagerScript::BtnRestart);
  c.Op("BtnNextLevel", &LevelManagerScript::BtnNextLevel);
  c.Op("OnClose", &LevelManagerScript::OnClose);
  c.Op("Home", &LevelManagerScript::Home);
}

}  // namespace outpost
