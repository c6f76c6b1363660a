#include "game/level/LevelManagerScript.h"

#include "game/audio/GamePlaySoundHandler.h"
#include "game/core/UserStatsHolder.h"
#include "game/enemies/MyEnemySpawner.h"
#include "game/level/LevelSeams.h"
#include "game/level/TeamCounters.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace outpost {

namespace {
constexpr const char* kWho = "LevelManagerScript";
constexpr float kHeadshotLogoSeconds = 0.8f;  // game time the logo shows; a headshot inside it is not counted
constexpr float kHeadshotVolume = 0.6f;
constexpr float kFireVolume = 0.2f;
constexpr float kWaitSeconds = 3.0f;          // game time of the home and resume waits
constexpr float kEnemyAnimDelay = 2.0f;       // game time before the soldiers move again
constexpr size_t kColliderEntry = 12;         // gameplayUI entry that may carry a box collider

void Show(const Ref<Entity>& e, bool on) {
  if (e) e->SetActive(on);
}

// Components of a class by name in an object's whole subtree, inactive parts included.
void CollectByClass(Entity* e, const ClassInfo& cls, std::vector<Component*>& out) {
  if (!e) return;
  for (auto& c : e->Components())
    if (c->IsAlive() && c->Class().IsA(cls)) out.push_back(c.get());
  for (auto& child : e->Children()) CollectByClass(child.get(), cls, out);
}
}  // namespace

int LevelManagerScript::Mode() const {
  return UserStatsHolder::Instance.IsLive() ? UserStatsHolder::Instance->modeID : 0;
}

void LevelManagerScript::OnCreate() {
  (void)GetEngine().Store().GetFloat("isSensivity");  // read as the shell always has; the look control applies it
  instance.Set(this);
}

void LevelManagerScript::OnEnable() {
  ApplySound();
  if (sensitivityHandler) sensitivityHandler->SetValueWithoutNotify(GetEngine().Store().GetFloat("isSensivity"));
}

void LevelManagerScript::OnStart() {
  BtnModeChanger();
  Time& time = GetEngine().GetTime();
  if (time.timeScale < 1) time.timeScale = 1;
  BtnOnAutoFireClick();
}

void LevelManagerScript::ShowPicture(const Ref<Image>& picture, int index, const char* field) {
  if (!picture) return;
  if (index < 0 || index >= static_cast<int>(btnOnOffSprites.size())) {
    level_seams::LogOnce("LevelManagerScript.btnOnOffSprites/" + std::to_string(btnOnOffSprites.size()),
                         "LevelManagerScript.btnOnOffSprites: needs an off and an on picture, has " +
                             std::to_string(btnOnOffSprites.size()) + "; " + field + " not changed");
    return;
  }
  picture->SetSprite(btnOnOffSprites[static_cast<size_t>(index)]);
}

void LevelManagerScript::SetAutoFiring(bool onNow) {
  isAutoFiring = onNow;
  // The crosshair's tracking pulls the trigger while it holds a target in auto fire.
  if (Component* tracker = level_seams::FindLive(GetEngine(), "CrosshairTracker"))
    level_seams::Call(*tracker, "SetAutoFire", OpArg(onNow), kWho);
}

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
  store.SetInt("isAutoFire", store.GetInt("isAutoFire") == 0 ? 1 : 0);
  BtnModeChanger();
}

void LevelManagerScript::TempAutoFireOff() { SetAutoFiring(false); }

void LevelManagerScript::TempAutoFireOn() {
  if (GetEngine().Store().GetInt("isAutoFire") == 1) SetAutoFiring(true);
}

void LevelManagerScript::SwitchToTapFire() {
  for (auto& b : btnFire) Show(b, true);
  SetAutoFiring(false);
  if (Component* input = level_seams::FindLive(GetEngine(), "FpsInput")) level_seams::Call(*input, "StopFiring", {}, kWho);
}

void LevelManagerScript::SwitchToAutoFire() {
  for (auto& b : btnFire) Show(b, false);
  SetAutoFiring(true);
  if (Component* input = level_seams::FindLive(GetEngine(), "FpsInput")) level_seams::Call(*input, "StopFiring", {}, kWho);
}

void LevelManagerScript::ISZoom() {
  isZoom = !isZoom;
  if (Component* input = level_seams::FindLive(GetEngine(), "FpsInput")) level_seams::Call(*input, "SetZoom", OpArg(isZoom), kWho);
}

void LevelManagerScript::OutFocus() {
  isZoom = false;
  if (Component* input = level_seams::FindLive(GetEngine(), "FpsInput")) level_seams::Call(*input, "SetZoom", OpArg(false), kWho);
}

void LevelManagerScript::IsCrouchPlayer() {
  isCrouch = !isCrouch;
  if (Component* input = level_seams::FindLive(GetEngine(), "FpsInput"))
    level_seams::Call(*input, "SetCrouch", OpArg(isCrouch), kWho);
}

void LevelManagerScript::IsWeaponReload() {
  isWeaponReload = true;
  if (Component* input = level_seams::FindLive(GetEngine(), "FpsInput")) level_seams::Call(*input, "Reload", {}, kWho);
}

void LevelManagerScript::ApplySound() {
  const bool soundOn = GetEngine().Store().GetInt("isSound") != 0;
  ShowPicture(btnSound, soundOn ? 1 : 0, "btnSound");
  GamePlaySoundHandler::SetAllAudioSource(GetEngine(), !soundOn);
}

void LevelManagerScript::OnBtnSound() {
  SettingsStore& store = GetEngine().Store();
  store.SetInt("isSound", store.GetInt("isSound") == 0 ? 1 : 0);
  ApplySound();
}

void LevelManagerScript::SetSensitivity(float value) {
  SettingsStore& store = GetEngine().Store();
  store.SetFloat("isSensivity", value);
  if (Component* look = level_seams::FindLive(GetEngine(), "FpsPlayer"))
    level_seams::Call(*look, "SetSensitivity", OpArg(store.GetFloat("isSensivity")), kWho);
}

void LevelManagerScript::SetSoldierGuns(bool enabled) {
  Engine& engine = GetEngine();
  const ClassInfo* gun = Registry::Get().Find("SoldierGun");
  auto setGuns = [&](const std::vector<Entity*>& soldiers) {
    if (!gun) return;
    for (Entity* s : soldiers) {
      std::vector<Component*> guns;
      CollectByClass(s, *gun, guns);
      for (Component* g : guns) g->SetEnabled(enabled);
    }
  };
  if (Mode() == 1) {
    if (Component* tdm = level_seams::FindLive(engine, "EnemySpawnerTDM")) {
      setGuns(level_seams::ObjectsOf(engine, *tdm, "enemyList", kWho));
      setGuns(level_seams::ObjectsOf(engine, *tdm, "playerList", kWho));
    }
    return;
  }
  MyEnemySpawner* spawner = MyEnemySpawner::instance.get();
  // A level without a live campaign spawner (a team match): nothing to stop.
  if (!spawner || !spawner->Enabled() || !spawner->GetEntity()->ActiveInHierarchy()) return;
  if (Entity* e = spawner->roomSound.get())
    if (auto* room = e->GetComponent<AudioSource>()) room->SetEnabled(enabled);
  std::vector<Entity*> soldiers;
  for (const Ref<Entity>& soldier : spawner->enemies)
    if (soldier) soldiers.push_back(soldier.get());
  setGuns(soldiers);
}

void LevelManagerScript::PauseGame() {
  AudioListener::SetVolume(GetEngine(), 0);
  SetSoldierGuns(false);
  GetEngine().GetTime().timeScale = 0;
}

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

void LevelManagerScript::AudioList() { AudioListener::SetVolume(GetEngine(), 0); }
void LevelManagerScript::AudioList111() { AudioListener::SetVolume(GetEngine(), 1); }
void LevelManagerScript::IgnoreTime() { GetEngine().GetTime().timeScale = 0; }

void LevelManagerScript::PlyOnClickSound() {
  if (source) source->PlayOneShot(btnClick, 1.0f);
}

void LevelManagerScript::SetGUIStatus(bool drawing) {
  if (Component* hud = level_seams::OnObject(painHud.get(), "PainHud"))
    level_seams::Call(*hud, "SetDrawing", OpArg(drawing), kWho);
  else if (Component* any = level_seams::FindLive(GetEngine(), "PainHud"))
    level_seams::Call(*any, "SetDrawing", OpArg(drawing), kWho);
}

void LevelManagerScript::SetGameplayUI(bool shown) {
  for (auto& e : gameplayUI) Show(e, shown);
  if (gameplayUI.size() <= kColliderEntry) return;
  if (Component* box = level_seams::OnObject(gameplayUI[kColliderEntry].get(), "BoxCollider")) box->SetEnabled(false);
}

void LevelManagerScript::StopEnemyAnimationScript(bool enabled) {
  const ClassInfo* anim = Registry::Get().Find("SoldierAnimation");
  if (!anim) return;
  for (Component* c : GetEngine().FindComponents(*anim, true)) c->SetEnabled(enabled);
}

void LevelManagerScript::StartEnemyAnim() { Invoke("EnablingEnemyAnimation", kEnemyAnimDelay); }
void LevelManagerScript::EnablingEnemyAnimation() { StopEnemyAnimationScript(true); }

void LevelManagerScript::Headshot() {
  // A source that has the headshot as its own clip is playing it already. An unset clip name
  // matches nothing, so an unconfigured sound never blocks the count.
  if (source && !headshotSoundEffect.empty() && source->clip == headshotSoundEffect) return;
  if (headshot && headshot->ActiveSelf()) return;
  Show(headshot, true);
  Invoke("DisableHeadshotLogo", kHeadshotLogoSeconds);
  if (source && !headshotSoundEffect.empty()) source->PlayOneShot(headshotSoundEffect, kHeadshotVolume);
  const int mode = Mode();
  if (mode == 0 || mode == 4) {
    SettingsStore& store = GetEngine().Store();
    store.SetInt("Headshot", store.GetInt("Headshot") + 1);
  } else if (Component* tdm = level_seams::FindLive(GetEngine(), "EnemySpawnerTDM")) {
    level_seams::SetField(*tdm, "points", level_seams::GetIntField(*tdm, "points", kWho) + 1, kWho);
    level_seams::SetField(*tdm, "streakPoints", level_seams::GetIntField(*tdm, "streakPoints", kWho) + 1, kWho);
  }
}

void LevelManagerScript::DisableHeadshotLogo() { Show(headshot, false); }

void LevelManagerScript::TriggerFireSound() {
  if (fireEffects.empty()) {
    level_seams::LogOnce("LevelManagerScript.fireEffects", "LevelManagerScript.fireEffects: empty; no gunshot sound");
    return;
  }
  const int i = GetEngine().GetRandom().Range(0, static_cast<int>(fireEffects.size()));
  if (source) source->PlayOneShot(fireEffects[static_cast<size_t>(i)], kFireVolume);
}

void LevelManagerScript::PlayExplosionSoundEffect() {
  if (source) source->PlayOneShot(explosionClip, 1.0f);
}

void LevelManagerScript::StopAllAudioSource() {
  for (AudioSource* s : FindAllAudioSources(GetEngine())) s->Stop();
}

void LevelManagerScript::ZeroTeamClock() {
  Component* tdm = level_seams::FindLive(GetEngine(), "EnemySpawnerTDM");
  if (!tdm) return;
  level_seams::SetField(*tdm, "minuteCount", 0, kWho);
  level_seams::SetField(*tdm, "SecondCount", 0, kWho);
  level_seams::SetField(*tdm, "milliCount", 0.0f, kWho);
}

Sequence LevelManagerScript::LoadLevel(std::string sceneName) {
  Show(loadingScreen, true);
  TeamCounters::Zero();
  asyncLoadLevel = GetEngine().LoadSceneAsync(sceneName);
  std::shared_ptr<SceneLoad> load = asyncLoadLevel;
  while (load && !load->done && !load->failed) {
    // The platform reports 0.9 when the scene is ready to switch: the bar is full then.
    if (sceneProgression) sceneProgression->SetFillAmount(load->progress / 0.9f);
    co_await NextFrame{};
  }
  if (load && load->failed) {
    LogLine("LevelManagerScript: loading \"" + sceneName + "\" failed: " + load->error + "; the level goes on");
    Show(loadingScreen, false);
  }
}

void LevelManagerScript::LoadSceneWithName(std::string sceneName) {
  TeamCounters::Zero();
  if (sceneName.empty() && GetEngine().ActiveScene()) sceneName = GetEngine().ActiveScene()->Name();
  StartSequence(LoadLevel(sceneName));
  if (Mode() == 1) {
    TeamCounters::Zero();
    ZeroTeamClock();
  }
}

void LevelManagerScript::LoadSceneWithNameIntro(std::string sceneName) { StartSequence(LoadLevel(std::move(sceneName))); }

void LevelManagerScript::BtnRestart() {
  AudioListener::SetVolume(GetEngine(), 1);
  if (Mode() == 1) {
    TeamCounters::Zero();
    ZeroTeamClock();
  }
  StartSequence(LoadLevel(GetEngine().ActiveScene() ? GetEngine().ActiveScene()->Name() : std::string()));
}

void LevelManagerScript::BtnNextLevel() {
  Entity* holderObject = GetEngine().FindWithTag("MainDataHolder");
  UserStatsHolder* holder = holderObject ? holderObject->GetComponent<UserStatsHolder>() : nullptr;
  if (holder)
    holder->selectedLevelID += 1;
  else
    LogLine("LevelManagerScript: no object tagged \"MainDataHolder\"; the level number stays");
  LoadSceneWithName("");
}

void LevelManagerScript::OnClose() { BtnNextLevel(); }

void LevelManagerScript::Home() {
  TeamCounters::Zero();
  ZeroTeamClock();
  StartSequence(HomeSequence());
}

Sequence LevelManagerScript::HomeSequence() {
  Show(slider2, true);
  co_await Wait(kWaitSeconds);  // game time
  Engine& engine = GetEngine();
  engine.LoadScene("MainMenu");
  // The menu's own holder then becomes the selection and starts from its initial values.
  Entity* holder = UserStatsHolder::Instance.IsLive() ? UserStatsHolder::Instance->GetEntity()
                                                      : engine.FindWithTag("MainDataHolder");
  if (holder) engine.Destroy(holder);
}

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
