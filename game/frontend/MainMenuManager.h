#pragma once
// The main menu controller: its panels and the flow between them, the player's choices
// written into the selection holder, the level load behind the loading screen, the menu's
// settings controls, the cash display and the store links. Created anew every time the menu
// scene loads (and then adds the visit's 500 cash).
#include <memory>
#include <string>
#include <vector>

#include "game/core/MainMenuScreen.h"
#include "platform/core/Registry.h"

namespace outpost {

class Image;
class Slider;
class Text;
class UserStatsHolder;
struct SceneLoad;

class MainMenuManager : public Component, public MainMenuScreen {
 public:
  void OnCreate() override;

  Entity* ModeSelectionPanel() const override;
  Text* CashLabel() const override;
  const std::vector<Ref<Entity>>& ModeMarkers() const override { return isSelectedMode; }

  Ref<Entity> loadingScreen;            // shown when a level load starts
  Ref<Image> progressionBar;            // fill shows the load progress
  int ID = 0;                           // last level chosen in the level list; levels read it later
  Ref<Entity> genericDialog;            // says why a level could not be opened (its first label)
  Ref<Entity> mmPanel;                  // main panel
  Ref<Entity> envSelectionPanel;        // environment selection
  Ref<Entity> levelSelectionPanel;      // level list
  Ref<Entity> inventorySelectionPanel;  // armoury
  Ref<Entity> inventorySelectionPanel2; // configured; no behaviour
  Ref<Entity> playerSelction;           // character screen (name kept as scene data has it)
  Ref<Entity> profile;                  // profile and statistics screen
  Ref<Entity> modeSelection;            // mode selection
  int tempEnvID = 0;                    // environment last clicked, 1..4; the level list reads it
  Ref<Text> currentTextTM;              // cash on the main panel
  Ref<Entity> btnSetting;               // settings button, shown or hidden by the back button
  Ref<Entity> exitPanel;                // quit confirmation
  Ref<Entity> model;                    // character model shown in the menu
  Ref<Entity> tdmLock;                  // configured; no behaviour
  Ref<Slider> sensitivityHandler;       // look-sensitivity slider
  std::vector<std::string> onOffSprites;  // [0] "off" picture, [1] "on" picture of the toggles
  Ref<Image> btnSound;                  // sound toggle picture
  Ref<Image> btnAutoFire;               // automatic-fire toggle picture
  std::vector<Ref<Entity>> isSelectedLevel;  // marker per level button (index = level - 1)
  std::vector<Ref<Entity>> isSelectedEnv;    // marker per environment (index = environment - 1)
  std::vector<Ref<Entity>> modeUnlock;       // mode-lock markers
  std::vector<Ref<Entity>> isSelectedMode;   // marker per mode (index = mode)
  Ref<Text> cashTM;                     // cash on the panels that count cash up
  Ref<Entity> gunInventory;             // free-gun notice
  Ref<Entity> levelRequire;             // "a higher level is required" notice
  Ref<Text> name;                       // player name
  std::string playerName;               // configured; no behaviour
  Ref<Image> avatarImage;               // player avatar
  Ref<Entity> playerProfile;            // profile-creation panel
  Ref<Entity> mm;                       // hidden by the daily reward button
  Ref<Entity> dreward;                  // daily reward panel
  Ref<Entity> battleModePanel;          // match-type choice for modes 1, 3 and 4
  std::vector<Ref<Entity>> isSelectedBM;  // marker per match type (index = tdmID)
  std::string rateUsLink;               // the game's store page
  std::string moreGamesLink;            // the maker's store page
  std::string promotedGameLink;         // store page of a promoted game

  std::shared_ptr<SceneLoad> asyncLoadLevel;  // the running level load

  static constexpr ClassInstance<MainMenuManager> Instance{};
  // `ID` of the last menu controller, readable after the menu scene is gone (a level reads
  // the level last chosen in the list from there): MainMenuMemory::lastID (game/core).

  void OnPlayGame();
  void OnModePlay();
  void OnPlayMode();
  void ModeSelect(int id);
  void OnEnvSelection(int envID);
  void OnEnvSelectionPlay();
  void OnEnvironmentSelect() {}
  void OnTDM();
  void TDMType(int id);
  void TDMTypePlay();
  void BtnPlay();
  void BtnGamePlaySwitch(int envID);
  void GetClickLevelID(int levelID);
  void BtnOnBack();
  void SensivityController(float value);
  void BtnOnSoundClick();
  void BtnOnAutoFireClick();
  void AddRewardedCash() override;
  // Adds `amount` to the stored cash at once and counts `cashTM` up to it in `step`s, 0.05 s
  // of real time apart, with a coin sound each; `who` names the payer in log lines.
  void AddCashCounted(int amount, int step, const char* who);
  void OnDailyRewrRd();
  void RewardBcak();
  void OnCreateOp();  // the button operation "OnCreate": refresh name and avatar
  void RequireLevelPanel();
  void GunUnlockedFun();
  void OnGameQuit();
  void BtnRateUs();
  void BtnMoreGame();
  void GameADMode();
  void NextBtnClicked() {}

  // The scene of an environment number: 0 the menu, 1..4 "Env_1".."Env_4", else empty.
  static std::string SceneOfEnvironment(int envID);

  static void Reflect(ClassBuilder<MainMenuManager>& c);

 private:
  UserStatsHolder* Holder() const;
  void RefreshNameAndAvatar();
  void ShowToggle(const Ref<Image>& picture, int stored);
  // "EW" and the selection's weapon for a mode other than melee: the equipped gun, or the
  // gun kept when the melee mode put the knife there.
  void EquipGunOutsideMelee();
  // Before a level loads: an unowned weapon in "EW", in the selection or in a loadout slot
  // is replaced by an owned one.
  void KeepOwnedWeapons();
  // The main panel and the settings button shown, the cash label read from the store.
  void ShowMainPanel();
  // The level-load sequence for the scene of environment `envID` (the scene table).
  void StartLevelLoad(int envID);
  Sequence ModeSelection();
  Sequence EnvironmentSelection();
  Sequence LevelLoad(int envID);
  Sequence CashCount(int amount, int step);
};

}  // namespace outpost
