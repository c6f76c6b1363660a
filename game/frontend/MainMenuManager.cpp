/*
 * Takes the player from the main panel through mode, environment and level or match type to a
 * loaded scene, and also runs the menu's cash display, toggles, profile and links. Handlers write
 * the choice to UserStatsHolder and the settings store, then switch panels, some through a
 * Sequence that waits briefly first. Level starts meet in LevelLoad, which settles the weapons
 * before loading. The equipped weapon is held twice, as "EW" in the store and as WeaponEquipedlID
 * in the holder, and the code here keeps both usable.
 */
#include "game/frontend/MainMenuManager.h"

#include <algorithm>

#include "game/armoury/InventoryHandler.h"
#include "game/armoury/InventoryManager.h"
#include "game/audio/MMSoundHandler.h"
#include "game/core/Cash.h"
#include "game/core/LabelNumber.h"
#include "game/core/MainMenuMemory.h"
#include "game/core/UserStatsHolder.h"
#include "game/core/WeaponOwnership.h"
#include "game/frontend/Markers.h"
#include "game/frontend/PlayerProfile.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace outpost {

using markers::IsActive;
using markers::SetActive;
using markers::ShowOnly;

namespace {
constexpr float kPanelDelay = 0.2f;  // s of game time between a click and the next panel
constexpr float kCoinStepDelay = 0.05f;  // s of real time per cash-count step

// The dialog opens only once its text is set. An unset dialog and one without a label end the same
// way: the message goes to the log and nothing opens.
void ShowDialog(const Ref<Entity>& dialog, const std::string& message) {
  Text* label = dialog ? dialog->GetComponentInChildren<Text>(true) : nullptr;
  if (!label) {
    LogLine("MainMenuManager.genericDialog: no label to say \"" + message + "\" on");
    return;
  }
  label->SetText(message);
  dialog->SetActive(true);
}
}  // namespace

Entity* MainMenuManager::ModeSelectionPanel() const { return modeSelection.get(); }
Text* MainMenuManager::CashLabel() const { return currentTextTM.get(); }

void MainMenuManager::OnCreate() {
  Engine& engine = GetEngine();
  SettingsStore& store = engine.Store();
  Instance.Set(this);
  engine.ProvideBy<MainMenuScreen>(*this, *this);
  // Overwrites the level remembered from an earlier visit with this menu's starting ID;
  // GetClickLevelID updates both when a level is picked.
  engine.Get<MainMenuMemory>().lastID = ID;
  engine.App().SetKeepScreenAwake(true);
  // Paid each time the menu is created, and before the cash label is filled below, so the label
  // already includes the 500.
  AddCash(store, 500, "MainMenuManager");
  AudioListener::SetVolume(engine, 1.0f);
  // The panel delays run on game time. A time scale still at 0 from a paused level would keep
  // those waits from ending.
  engine.GetTime().timeScale = 1.0f;
  // Written on every visit, so these three flags read 1 whatever the store held before.
  store.SetInt("Knife", 1);
  store.SetInt("Sword", 1);
  store.SetInt("Maze", 1);
  RefreshNameAndAvatar();
  SetActive(model, true);
  SetActive(playerProfile, false);
  if (currentTextTM) currentTextTM->SetText(std::to_string(store.GetInt("currentCash")));
  // Set without notifying, so filling the slider from the store is not taken for a change by the
  // player.
  if (sensitivityHandler) sensitivityHandler->SetValueWithoutNotify(store.GetFloat("isSensivity"));
  ShowToggle(btnAutoFire, store.GetInt("isAutoFire"));
  ShowToggle(btnSound, store.GetInt("isSound"));
}

// Null is a normal result that callers have to handle: the menu keeps working but the choice is
// not recorded. Each call logs when the holder is missing.
UserStatsHolder* MainMenuManager::Holder() const {
  if (UserStatsHolder::Instance.IsLive(GetEngine())) return UserStatsHolder::Instance.Get(GetEngine());
  LogLine("MainMenuManager: no live UserStatsHolder (object tagged \"MainDataHolder\"); the selection is not kept");
  return nullptr;
}

// The name is set before any avatar check, so a missing picture or profile screen does not hold it
// back.
void MainMenuManager::RefreshNameAndAvatar() {
  SettingsStore& store = GetEngine().Store();
  if (name) name->SetText(store.GetString("Name"));
  if (!avatarImage) return;
  // The pictures belong to the profile screen, which may not have been shown yet.
  PlayerProfile* p = PlayerProfile::instance.IsLive(GetEngine()) ? PlayerProfile::instance.Get(GetEngine())
                                                       : GetEngine().Objects().FindComponent<PlayerProfile>(true);
  if (!p) {
    LogLine("MainMenuManager.avatarImage: no PlayerProfile in the scene; avatar not shown");
    return;
  }
  int avatar = store.GetInt("Avatar");
  // The stored number is used as an index, so it is checked against the list as it is now. With 8
  // pictures, -1 and 8 are both refused and the present picture stays.
  if (avatar < 0 || avatar >= static_cast<int>(p->avatarImg.size())) {
    LogLine("MainMenuManager.avatarImage: stored \"Avatar\" " + std::to_string(avatar) + " is outside " +
            std::to_string(p->avatarImg.size()) + " avatar pictures; avatar not changed");
    return;
  }
  avatarImage->SetSprite(p->avatarImg[static_cast<size_t>(avatar)]);
}

void MainMenuManager::ShowToggle(const Ref<Image>& picture, int stored) {
  if (!picture) return;
  // Any nonzero setting picks element 1, the on picture.
  size_t i = stored != 0 ? 1 : 0;
  if (i >= onOffSprites.size()) {
    LogLine("MainMenuManager.onOffSprites: needs an off and an on picture, has " + std::to_string(onOffSprites.size()));
    return;
  }
  picture->SetSprite(onOffSprites[i]);
}

void MainMenuManager::OnPlayGame() {
  ShowOnly(isSelectedMode, 0, "MainMenuManager.isSelectedMode");
  if (auto* h = Holder()) h->modeID = 0;
}

// Clears the environment as well as the mode markers. With selectedEnvID at 0, BtnPlay and TDMType
// refuse to load until an environment is picked.
void MainMenuManager::OnModePlay() {
  markers::AllOff(isSelectedMode);
  if (auto* h = Holder()) h->selectedEnvID = 0;
}

// One stored value governs every mode lock: a nonzero "Level10" hides them all and 0 shows them
// all.
void MainMenuManager::OnPlayMode() {
  bool locksOff = GetEngine().Store().GetInt("Level10") != 0;
  for (auto& m : modeUnlock) SetActive(m, !locksOff);
}

// Records the mode, settles the weapon that goes with it, then starts the delayed move to the
// environment panel. Mode 2 puts the knife in hand; any other mode goes through
// EquipGunOutsideMelee, which undoes that.
void MainMenuManager::ModeSelect(int id) {
  SettingsStore& store = GetEngine().Store();
  UserStatsHolder* h = Holder();
  if (h) h->modeID = id;
  if (id == 2) {
    // The knife takes the gun's place in "EW" for the melee levels; the gun is kept to be
    // given back when the player chooses another mode.
    RememberGun(store, store.GetInt("EW"));
    // RememberGun has to run before this write, since afterwards the gun's number is gone from
    // "EW".
    store.SetInt("EW", kKnife);
    if (h) h->WeaponEquipedlID = kKnife;
    // The armoury shows the knife for the melee mode. The shop lives in its own prefab and
    // may be absent from a cut-down menu.
    if (auto* handler = GetEngine().Objects().FindComponent<InventoryHandler>(true))
      handler->OnWeaponClick(kKnife);
    else
      LogLine("MainMenuManager: no InventoryHandler in the scene; the armoury does not show the knife");
  } else {
    EquipGunOutsideMelee();
  }
  StartSequence(ModeSelection());
}

// Also called from TDMType and TDMTypePlay, because OnTDM opens the match panel without passing
// through ModeSelect and the knife of an earlier melee visit could still be equipped.
void MainMenuManager::EquipGunOutsideMelee() {
  SettingsStore& store = GetEngine().Store();
  int ew = store.GetInt("EW");
  // A gun the player equipped stays; the knife of a melee visit (or anything not owned) gives
  // way to the gun the player had before.
  if (!IsGun(ew) || !IsWeaponOwned(store, ew)) {
    ew = GunToRestore(store);
    store.SetInt("EW", ew);
  }
  // Written even when "EW" was fine, since the holder may still name the knife.
  if (UserStatsHolder* h = Holder()) h->WeaponEquipedlID = ew;
}

// The marker changes before the wait, so the click shows a result while the panel swap is still
// 0.2 s away.
Sequence MainMenuManager::ModeSelection() {
  ShowOnly(isSelectedMode, Holder() ? Holder()->modeID : 0, "MainMenuManager.isSelectedMode");
  co_await Wait(kPanelDelay);  // game time
  SetActive(envSelectionPanel, true);
  SetActive(modeSelection, false);
}

// Environments count from 1 and their markers from 0, so environment 3 lights element 2. The
// match-type marker goes back to the first entry with each new environment.
void MainMenuManager::OnEnvSelection(int envID) {
  // Must be set before the level panel opens: LevelSelectionScript copies it when it is enabled.
  tempEnvID = envID;
  ShowOnly(isSelectedEnv, envID - 1, "MainMenuManager.isSelectedEnv");
  ShowOnly(isSelectedBM, 0, "MainMenuManager.isSelectedBM");
  if (auto* h = Holder()) h->selectedEnvID = envID;
  StartSequence(EnvironmentSelection());
}

Sequence MainMenuManager::EnvironmentSelection() {
  co_await Wait(kPanelDelay);  // game time
  // Read after the wait, so the panel fits the mode in force when it opens. Modes 1, 3 and 4 go to
  // the match types; the rest, and a missing holder, which counts as mode 0, go to the level list.
  int mode = Holder() ? Holder()->modeID : 0;
  if (mode == 1 || mode == 3 || mode == 4) {
    SetActive(battleModePanel, true);
  } else {
    if (Entity* m = markers::At(isSelectedEnv, tempEnvID - 1, "MainMenuManager.isSelectedEnv")) m->SetActive(true);
    SetActive(levelSelectionPanel, true);
  }
  SetActive(envSelectionPanel, false);
}

void MainMenuManager::OnEnvSelectionPlay() {
  // Quick play skips the choice with the environment last played this run (else the first),
  // so the level list shows real levels and PLAY loads a level, never the menu again.
  int env = GetEngine().Get<MainMenuMemory>().lastEnvID;
  // Covers both a run in which no level has been loaded yet and a number outside the four
  // environments.
  if (env < 1 || env > 4) env = 1;
  tempEnvID = env;
  ShowOnly(isSelectedEnv, env - 1, "MainMenuManager.isSelectedEnv");
  ShowOnly(isSelectedBM, 0, "MainMenuManager.isSelectedBM");
  UserStatsHolder* h = Holder();
  if (h) h->selectedEnvID = env;
  int mode = h ? h->modeID : 0;
  // Free mode picks a match type like the team matches: the level list has nothing for it.
  if (UserStatsHolder::IsLevelListMode(mode))
    SetActive(levelSelectionPanel, true);
  else
    SetActive(battleModePanel, true);
  SetActive(envSelectionPanel, false);
}

// Goes to the match types directly and leaves the mode and the environment as they were.
void MainMenuManager::OnTDM() {
  SetActive(battleModePanel, true);
  SetActive(modeSelection, false);
  ShowOnly(isSelectedBM, 0, "MainMenuManager.isSelectedBM");
}

void MainMenuManager::TDMType(int id) {
  ShowOnly(isSelectedBM, id, "MainMenuManager.isSelectedBM");
  EquipGunOutsideMelee();
  UserStatsHolder* h = Holder();
  if (!h) return;
  // Copied before selectedEnvID is overwritten below. With environment 2 chosen, the holder
  // reports 4 while the scene that loads is still Env_2.
  int env = h->selectedEnvID;
  if (env < 1 || env > 4) {
    LogLine("MainMenuManager: TDMType(" + std::to_string(id) + ") with no environment chosen; no level loads");
    return;
  }
  h->selectedLevelID = 1;
  h->tdmID = id;
  h->selectedEnvID = 4;  // what team matches have always reported, whatever scene loads
  StartLevelLoad(env);
}

// Needs no earlier choice: it starts match type 0 in environment 1, whatever environment is
// selected.
void MainMenuManager::TDMTypePlay() {
  ShowOnly(isSelectedBM, 0, "MainMenuManager.isSelectedBM");
  EquipGunOutsideMelee();
  if (auto* h = Holder()) h->tdmID = 0;
  StartLevelLoad(1);
}

void MainMenuManager::BtnPlay() {
  // A missing holder reads as 0, so it is refused below just like an environment that was not
  // chosen.
  int env = Holder() ? Holder()->selectedEnvID : 0;
  // Without an environment the scene table names the menu itself: reloading it would pay
  // the visit's 500 again without a level played.
  if (env < 1 || env > 4) {
    LogLine("MainMenuManager: PLAY with no environment chosen (" + std::to_string(env) + "); nothing loads");
    return;
  }
  BtnGamePlaySwitch(env);
}

// An empty result means no such scene, and BtnGamePlaySwitch checks for it before starting a load.
// Number 0 is a real entry, the menu.
std::string MainMenuManager::SceneOfEnvironment(int envID) {
  switch (envID) {
    case 0: return "MainMenu";
    case 1: return "Env_1";
    case 2: return "Env_2";
    case 3: return "Env_3";
    case 4: return "Env_4";
    default: return {};
  }
}

// Refuses only numbers without a scene. 0 passes and loads the menu, which is why BtnPlay makes
// its own stricter check first.
void MainMenuManager::BtnGamePlaySwitch(int envID) {
  std::string scene = SceneOfEnvironment(envID);
  if (scene.empty()) {
    LogLine("MainMenuManager: no scene for environment " + std::to_string(envID) + "; nothing loads");
    return;
  }
  StartLevelLoad(envID);
}

void MainMenuManager::StartLevelLoad(int envID) { StartSequence(LevelLoad(envID)); }

// Runs in three steps whose order matters: "EW" is put right first because the holder's
// replacement is read from it, and the loadout is handled last. A holder weapon that is owned
// stays, even if it differs from "EW".
void MainMenuManager::KeepOwnedWeapons() {
  SettingsStore& store = GetEngine().Store();
  const int ew = store.GetInt("EW");
  if (!IsWeaponOwned(store, ew)) {
    const int gun = GunToRestore(store);
    LogLine("MainMenuManager: stored EW " + std::to_string(ew) + " is not an owned weapon; the level gets " +
            std::to_string(gun));
    store.SetInt("EW", gun);
  }
  if (UserStatsHolder* h = Holder(); h && !IsWeaponOwned(store, h->WeaponEquipedlID)) {
    const int weapon = store.GetInt("EW");
    LogLine("MainMenuManager: WeaponEquipedlID " + std::to_string(h->WeaponEquipedlID) +
            " is not an owned weapon; the level gets " + std::to_string(weapon));
    h->WeaponEquipedlID = weapon;
  }
  InventoryManager::KeepOwnedLoadout(GetEngine());
}

// Waits, settles the weapons, then follows the load frame by frame until it is done or has failed.
// The scene name is worked out up front and kept, as the error message at the end needs it too.
Sequence MainMenuManager::LevelLoad(int envID) {
  const std::string scene = SceneOfEnvironment(envID);
  co_await Wait(kPanelDelay);  // game time
  // Loading the menu itself, number 0, skips this, so quick play keeps the last real environment
  // and the weapons are not touched.
  if (envID >= 1 && envID <= 4) {
    GetEngine().Get<MainMenuMemory>().lastEnvID = envID;
    // Only weapons the player owns reach the level, whatever the armoury showed last.
    KeepOwnedWeapons();
  }
  SetActive(loadingScreen, true);
  asyncLoadLevel = GetEngine().Scenes().LoadSceneAsync(scene);
  // A shared copy of its own keeps this load alive across frames, even if asyncLoadLevel is
  // replaced meanwhile.
  std::shared_ptr<SceneLoad> load = asyncLoadLevel;
  // The platform reports 0.9 when the scene is ready; the bar is full then.
  while (load && !load->done) {
    // A progress of 0.45 fills half the bar, since 0.45 / 0.9 = 0.5.
    if (progressionBar) progressionBar->SetFillAmount(load->progress / 0.9f);
    // Gives the frame back between checks; without it the loop would spin inside one frame and the
    // menu would freeze.
    co_await NextFrame{};
  }
  if (load && load->failed) {
    // Still in the menu: give it back to the player instead of a bar that never moves.
    LogLine("MainMenuManager: loading \"" + scene + "\" failed: " + load->error);
    SetActive(loadingScreen, false);
    ShowDialog(genericDialog, scene + " cannot be played: " + load->error);
  }
}

// Also called by LevelSelectionScript to preselect the newest level. The number goes to the
// holder, to ID and to MainMenuMemory together so that they agree, and level 5 lights marker 4.
// Modes without a level list are ignored, which keeps the level TDMType has set.
void MainMenuManager::GetClickLevelID(int levelID) {
  UserStatsHolder* h = Holder();
  if (!h || !UserStatsHolder::IsLevelListMode(h->modeID)) return;
  h->selectedLevelID = levelID;
  ID = levelID;
  GetEngine().Get<MainMenuMemory>().lastID = levelID;
  ShowOnly(isSelectedLevel, levelID - 1, "MainMenuManager.isSelectedLevel");
}

// Takes one step back per press. The panels are tested in a fixed order and the first active one
// decides, so the place of a branch matters when two panels are active at once.
void MainMenuManager::BtnOnBack() {
  auto menuSound = [this] {
    if (MMSoundHandler* sound = MMSoundHandler::Instance.Get(GetEngine())) sound->TriggerMMSound();
  };
  if (IsActive(mmPanel)) {
    SetActive(exitPanel, true);
  } else if (IsActive(modeSelection)) {
    SetActive(modeSelection, false);
    SetActive(playerSelction, true);
    SetActive(btnSetting, true);
  } else if (IsActive(envSelectionPanel)) {
    SetActive(envSelectionPanel, false);
    SetActive(modeSelection, true);
    SetActive(btnSetting, true);
  } else if (IsActive(levelSelectionPanel)) {
    menuSound();
    SetActive(levelSelectionPanel, false);
    SetActive(envSelectionPanel, true);
    SetActive(btnSetting, false);
  } else if (IsActive(battleModePanel)) {
    menuSound();
    SetActive(battleModePanel, false);
    SetActive(envSelectionPanel, true);
    SetActive(btnSetting, true);
  } else if (IsActive(inventorySelectionPanel)) {
    menuSound();
    SetActive(inventorySelectionPanel, false);
    ShowMainPanel();
  } else if (IsActive(playerSelction)) {
    menuSound();
    SetActive(playerSelction, false);
    ShowMainPanel();
  } else if (IsActive(profile)) {
    menuSound();
    SetActive(profile, false);
    ShowMainPanel();
    // The player may just have changed the name or avatar on the profile screen.
    RefreshNameAndAvatar();
  }
}

void MainMenuManager::ShowMainPanel() {
  SetActive(mmPanel, true);
  SetActive(btnSetting, true);
  // The armoury and the character screen spend cash while the main panel is hidden.
  if (currentTextTM) currentTextTM->SetText(std::to_string(GetEngine().Store().GetInt("currentCash")));
}

// Stores the slider's value as it comes, without limiting it; OnCreate reads the same key back
// into the slider.
void MainMenuManager::SensivityController(float value) { GetEngine().Store().SetFloat("isSensivity", value); }

void MainMenuManager::BtnOnSoundClick() {
  SettingsStore& store = GetEngine().Store();
  // 0 becomes 1 and any other value becomes 0, so an odd stored number is settled by the first
  // press.
  store.SetInt("isSound", store.GetInt("isSound") == 0 ? 1 : 0);
  bool on = store.GetInt("isSound") != 0;
  ShowToggle(btnSound, on ? 1 : 0);
  // The flag passed is the opposite of the setting: false when sound has just been switched on.
  MMSoundHandler::SetAllAudioSource(GetEngine(), !on);
}

void MainMenuManager::BtnOnAutoFireClick() {
  SettingsStore& store = GetEngine().Store();
  store.SetInt("isAutoFire", store.GetInt("isAutoFire") == 0 ? 1 : 0);
  ShowToggle(btnAutoFire, store.GetInt("isAutoFire"));
}

void MainMenuManager::AddRewardedCash() { AddCashCounted(1000, 500, "MainMenuManager.AddRewardedCash"); }

// Pays the whole amount into the store at once and lets CashCount only animate the label, so
// leaving the menu during the count loses no cash.
void MainMenuManager::AddCashCounted(int amount, int step, const char* who) {
  // The step has to be positive: with a step of 0 the loop in CashCount would never end.
  if (amount <= 0 || step <= 0) {
    LogLine(std::string(who) + ": cash " + std::to_string(amount) + " in steps of " + std::to_string(step) +
            " is not a payment; nothing added");
    return;
  }
  // Starting the count before the payment works because CashCount waits before it first reads the
  // stored cash, and by then AddCash below has run.
  StartSequence(CashCount(amount, step));
  AddCash(GetEngine().Store(), amount, who);
}

// For 1000 in steps of 500 a label at 2000 goes to 2500 and then 3000. An amount that is not a
// multiple of the step rounds up, so 1200 takes three steps, and the stored cash stops the label
// from overshooting. The wide counter keeps i += step from overflowing near the int limit.
Sequence MainMenuManager::CashCount(int amount, int step) {
  for (long long i = 0; i < amount; i += step) {
    co_await WaitRealtime(kCoinStepDelay);  // real time: counts on a paused menu too
    if (cashTM) {
      // The label is a number we wrote; anything else counts from 0. It never passes the
      // stored cash, so a label refreshed while counting (or two counts at once) ends on it.
      int shown = ParseLabelInt(cashTM->GetText()).value_or(0);
      int stored = GetEngine().Store().GetInt("currentCash");
      // The inner max stops the label from running backwards: showing 3500 with 3000 stored, it
      // stays at 3500 until something else refreshes it.
      cashTM->SetText(std::to_string(std::min(CashPlus(shown, step), std::max(stored, shown))));
    }
    // Sounds once per step, even when there is no label to count on.
    if (MMSoundHandler::Instance.IsLive(GetEngine())) MMSoundHandler::Instance.Get(GetEngine())->CoinSFX();
  }
}

void MainMenuManager::OnDailyRewrRd() {
  SetActive(mm, false);
  SetActive(dreward, true);
}

// Refreshes the cash label, as a claimed reward may have changed the balance. "Profiles" makes the
// profile panel open once: the first return finds 0, stores 1 and opens it, and later returns
// close it.
void MainMenuManager::RewardBcak() {
  SettingsStore& store = GetEngine().Store();
  if (cashTM) cashTM->SetText(std::to_string(store.GetInt("currentCash")));
  if (store.GetInt("Profiles") == 0) {
    store.SetInt("Profiles", 1);
    SetActive(playerProfile, true);
  } else {
    SetActive(playerProfile, false);
  }
}

void MainMenuManager::OnCreateOp() { RefreshNameAndAvatar(); }

// Shows the notice until "RLP" is 1, which GunUnlockedFun stores when it handles an unlocked gun.
void MainMenuManager::RequireLevelPanel() { SetActive(levelRequire, GetEngine().Store().GetInt("RLP") != 1); }

// Works once per unlock: "GunUnlocked" goes back to 0 after the panel opens, so a second call does
// nothing until it is set to 1 again.
void MainMenuManager::GunUnlockedFun() {
  SettingsStore& store = GetEngine().Store();
  if (store.GetInt("GunUnlocked") != 1) return;
  store.SetInt("RLP", 1);
  SetActive(gunInventory, true);
  store.SetInt("GunUnlocked", 0);
}

void MainMenuManager::OnGameQuit() { GetEngine().App().Quit(); }
void MainMenuManager::BtnRateUs() { GetEngine().App().OpenURL(rateUsLink); }
void MainMenuManager::BtnMoreGame() { GetEngine().App().OpenURL(moreGamesLink); }
void MainMenuManager::GameADMode() { GetEngine().App().OpenURL(promotedGameLink); }

// The strings are the names under which scene data refers to these members, so their spelling has
// to stay, including "playerSelction" and "RewardBcak", even if a member is renamed.
void MainMenuManager::Reflect(ClassBuilder<MainMenuManager>& c) {
  c.Field("loadingScreen", &MainMenuManager::loadingScreen);
  c.Field("progressionBar", &MainMenuManager::progressionBar);
  c.State("ID", &MainMenuManager::ID);
  c.Field("genericDialog", &MainMenuManager::genericDialog);
  c.Field("mmPanel", &MainMenuManager::mmPanel);
  c.Field("envSelectionPanel", &MainMenuManager::envSelectionPanel);
  c.Field("levelSelectionPanel", &MainMenuManager::levelSelectionPanel);
  c.Field("inventorySelectionPanel", &MainMenuManager::inventorySelectionPanel);
  c.Field("inventorySelectionPanel2", &MainMenuManager::inventorySelectionPanel2);
  c.Field("playerSelction", &MainMenuManager::playerSelction);
  c.Field("profile", &MainMenuManager::profile);
  c.Field("modeSelection", &MainMenuManager::modeSelection);
  c.State("tempEnvID", &MainMenuManager::tempEnvID);
  c.Field("currentTextTM", &MainMenuManager::currentTextTM);
  c.Field("btnSetting", &MainMenuManager::btnSetting);
  c.Field("exitPanel", &MainMenuManager::exitPanel);
  c.Field("model", &MainMenuManager::model);
  c.Field("tdmLock", &MainMenuManager::tdmLock);
  c.Field("sensitivityHandler", &MainMenuManager::sensitivityHandler);
  c.Field("onOffSprites", &MainMenuManager::onOffSprites);
  c.Field("btnSound", &MainMenuManager::btnSound);
  c.Field("btnAutoFire", &MainMenuManager::btnAutoFire);
  c.Field("isSelectedLevel", &MainMenuManager::isSelectedLevel);
  c.Field("isSelectedEnv", &MainMenuManager::isSelectedEnv);
  c.Field("modeUnlock", &MainMenuManager::modeUnlock);
  c.Field("isSelectedMode", &MainMenuManager::isSelectedMode);
  c.Field("cashTM", &MainMenuManager::cashTM);
  c.Field("gunInventory", &MainMenuManager::gunInventory);
  c.Field("levelRequire", &MainMenuManager::levelRequire);
  c.Field("name", &MainMenuManager::name);
  c.Field("playerName", &MainMenuManager::playerName);
  c.Field("avatarImage", &MainMenuManager::avatarImage);
  c.Field("playerProfile", &MainMenuManager::playerProfile);
  c.Field("mm", &MainMenuManager::mm);
  c.Field("dreward", &MainMenuManager::dreward);
  c.Field("battleModePanel", &MainMenuManager::battleModePanel);
  c.Field("isSelectedBM", &MainMenuManager::isSelectedBM);
  c.Field("rateUsLink", &MainMenuManager::rateUsLink);
  c.Field("moreGamesLink", &MainMenuManager::moreGamesLink);
  c.Field("promotedGameLink", &MainMenuManager::promotedGameLink);

  c.Op("OnPlayGame", &MainMenuManager::OnPlayGame);
  c.Op("OnModePlay", &MainMenuManager::OnModePlay);
  c.Op("OnPlayMode", &MainMenuManager::OnPlayMode);
  c.Op("ModeSelect", &MainMenuManager::ModeSelect);
  c.Op("OnEnvSelection", &MainMenuManager::OnEnvSelection);
  c.Op("OnEnvSelectionPlay", &MainMenuManager::OnEnvSelectionPlay);
  c.Op("OnEnvironmentSelect", &MainMenuManager::OnEnvironmentSelect);
  c.Op("OnTDM", &MainMenuManager::OnTDM);
  c.Op("TDMType", &MainMenuManager::TDMType);
  c.Op("TDMTypePlay", &MainMenuManager::TDMTypePlay);
  c.Op("BtnPlay", &MainMenuManager::BtnPlay);
  c.Op("BtnGamePlaySwitch", &MainMenuManager::BtnGamePlaySwitch);
  c.Op("GetClickLevelID", &MainMenuManager::GetClickLevelID);
  c.Op("BtnOnBack", &MainMenuManager::BtnOnBack);
  c.Op("SensivityController", &MainMenuManager::SensivityController);
  c.Op("BtnOnSoundClick", &MainMenuManager::BtnOnSoundClick);
  c.Op("BtnOnAutoFireClick", &MainMenuManager::BtnOnAutoFireClick);
  c.Op("AddRewardedCash", &MainMenuManager::AddRewardedCash);
  c.Op("OnDailyRewrRd", &MainMenuManager::OnDailyRewrRd);
  c.Op("RewardBcak", &MainMenuManager::RewardBcak);
  // The public name "OnCreate" leads to OnCreateOp, which only refreshes the name and avatar.
  // Binding it to the real OnCreate would pay the 500 again on each call.
  c.Op("OnCreate", &MainMenuManager::OnCreateOp);
  c.Op("RequireLevelPanel", &MainMenuManager::RequireLevelPanel);
  c.Op("GunUnlockedFun", &MainMenuManager::GunUnlockedFun);
  c.Op("OnGameQuit", &MainMenuManager::OnGameQuit);
  c.Op("BtnRateUs", &MainMenuManager::BtnRateUs);
  c.Op("BtnMoreGame", &MainMenuManager::BtnMoreGame);
  c.Op("GameADMode", &MainMenuManager::GameADMode);
  c.Op("NextBtnClicked", &MainMenuManager::NextBtnClicked);
}

}  // namespace outpost
