// The consent screen and the main menu's panels, driven by clicks.
#include "game/core/ControlSettings.h"
#include "platform/input/Input.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "tests/game/frontend/FrontEndFixture.h"

#include <functional>

#include "platform/audio/AudioSource.h"
#include "platform/ui/Slider.h"

namespace outpost::test {
namespace {

using MainMenuFlow = FrontEndTest;

TEST_F(MainMenuFlow, AcceptingConsentReachesTheMenuWithTheVisitCash) {
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("Consent")) << engine->Scenes().LastLoadError();
  EXPECT_TRUE(Active("Consent/dialog"));
  EXPECT_TRUE(engine->Find<Analytics>()->Initialised());
  EXPECT_EQ(Store().GetInt("v1.0"), 1) << "the first-run record is written on the first screen";

  Click("Yes");
  Frame();
  ASSERT_EQ(engine->Scenes().ActiveScene()->Name(), "MainMenu");
  EXPECT_EQ(Store().GetInt("IsFirstTime"), 1);
  EXPECT_EQ(Store().GetInt("currentCash"), 500);
  EXPECT_EQ(Label("mmPanel/currentTextTM"), "500");
  EXPECT_TRUE(Active("mmPanel"));
  EXPECT_EQ(Store().GetInt("isSound"), 1) << "the menu's sound handler turns sound on at the first launch";
  for (const char* melee : {"Knife", "Sword", "Maze"}) EXPECT_EQ(Store().GetInt(melee), 1) << melee;
  ASSERT_TRUE(UserStatsHolder::Instance.IsLive(*engine));
  EXPECT_EQ(UserStatsHolder::Instance.Last(*engine)->GetEntity()->Tag(), "MainDataHolder");
  EXPECT_TRUE(engine->App().KeepScreenAwake());

  // The next launch passes straight on.
  Start();
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("Consent"));
  Store().SetInt("IsFirstTime", 1);
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("Consent"));
  EXPECT_FALSE(Active("Consent/dialog"));
  Frame();
  EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "MainMenu");
}

TEST_F(MainMenuFlow, DecliningStillContinuesAndAsksAgainNextLaunch) {
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("Consent"));
  Click("No");
  Frame();
  EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "MainMenu");
  EXPECT_EQ(Store().GetInt("IsFirstTime"), 0);
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("Consent"));
  EXPECT_TRUE(Active("Consent/dialog"));
}

TEST_F(MainMenuFlow, PolicyLinksOpenOnlyAsWebLinks) {
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("Consent"));
  Click("openPrivacyPolicy");
  Click("openTermPolicy");
  ASSERT_EQ(engine->App().OpenedLinks().size(), 2u);
  EXPECT_EQ(engine->App().OpenedLinks()[0], "https://outpost-strike.example.com/privacy");
  EXPECT_EQ(engine->App().OpenedLinks()[1], "https://outpost-strike.example.com/terms");

  // A link edited into something else is refused, never handed to a shell.
  auto* consent = engine->Objects().FindComponent(*Registry::Get().Find("ConsentScript"));
  ASSERT_NE(consent, nullptr);
  CodecContext ctx;
  consent->Class().FindField("PrivacyPolicyLink")->set(*consent, Json("file:///etc/passwd; rm -rf ~"), ctx);
  Click("openPrivacyPolicy");
  EXPECT_EQ(engine->App().OpenedLinks().size(), 2u);
  EXPECT_TRUE(Logged("refused to open a link"));

  OpenMenuFresh();
  Click("BtnRateUs");
  EXPECT_EQ(engine->App().OpenedLinks().back(), "https://outpost-strike.example.com/store/outpost-strike");
}

TEST_F(MainMenuFlow, EveryVisitToTheMenuAddsFiveHundred) {
  OpenMenuFresh();
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("MainMenu"));
  EXPECT_EQ(Store().GetInt("currentCash"), 1000);
  EXPECT_EQ(Label("mmPanel/currentTextTM"), "1000");
  Frame();
  EXPECT_EQ(engine->Objects().FindComponents<UserStatsHolder>(true).size(), 1u) << "the menu's copy of the holder leaves";
}

// Part of the back-button table: walk forward with the menu's own buttons, press back, look.
struct BackCase {
  friend void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  std::vector<const char*> forward;  // buttons pressed (each followed by 0.25 s)
  const char* panelBefore;           // active before back
  const char* panelAfter;            // active after back
  bool settingsAfter;                // settings button shown after back
  bool sound;                        // the back sound plays
};

class BackButton : public FrontEndTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackButton, LeadsWhereTheTableSays) {
  const BackCase& c = GetParam();
  OpenMenuFresh();
  for (const char* b : c.forward) {
    Click(b);
    WaitSeconds(0.25);
  }
  ASSERT_TRUE(Active(c.panelBefore)) << c.name;
  auto* source = MMSoundHandler::Instance.Last(*engine)->source.get();
  ASSERT_NE(source, nullptr);
  source->Stop();
  Click("Canvas/BtnOnBack");
  EXPECT_FALSE(std::string(c.panelBefore) != "mmPanel" && Active(c.panelBefore)) << c.name;
  EXPECT_TRUE(Active(c.panelAfter)) << c.name;
  EXPECT_EQ(Active("btnSetting"), c.settingsAfter) << c.name;
  EXPECT_EQ(source->IsClipPlaying() && source->clip == "menu_back", c.sound) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Panels, BackButton,
    ::testing::Values(
        BackCase{"main", {}, "mmPanel", "exitPanel", true, false},
        BackCase{"modes", {"OnPlayGame"}, "modeSelection", "playerSelction", true, false},
        BackCase{"environments", {"OnPlayGame", "ModeSelect(0)"}, "envSelectionPanel", "modeSelection", true, false},
        BackCase{"levels", {"OnPlayGame", "ModeSelect(0)", "OnEnvSelection(1)"}, "levelSelectionPanel",
                 "envSelectionPanel", false, true},
        BackCase{"battle", {"OnPlayGame", "ModeSelect(3)", "OnEnvSelection(2)"}, "battleModePanel", "envSelectionPanel",
                 true, true},
        BackCase{"armoury", {"BtnArmoury"}, "inventorySelectionPanel", "mmPanel", true, true},
        BackCase{"characters", {"BtnCharacters"}, "playerSelction", "mmPanel", true, true},
        BackCase{"profile", {"BtnProfile"}, "profile", "mmPanel", true, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MainMenuFlow, ModeChoiceDecidesThePanelAfterTheEnvironment) {
  OpenMenuFresh();
  Click("OnPlayGame");
  EXPECT_EQ(Holder().modeID, 0);
  Click("ModeSelect(4)");
  EXPECT_TRUE(Active("modeSelection/ModeSelect(4)/selected"));
  Frames(6);
  EXPECT_TRUE(Active("modeSelection")) << "the next panel waits 0.2 s";
  Frames(10);
  EXPECT_TRUE(Active("envSelectionPanel"));
  Click("OnEnvSelection(3)");
  WaitSeconds(0.25);
  EXPECT_TRUE(Active("battleModePanel")) << "free mode picks a match type";
  EXPECT_EQ(Holder().selectedEnvID, 3);
  EXPECT_TRUE(Active("battleModePanel/TDMType(0)/selected"));

  // Free mode's quick play also picks a match type, in the first environment.
  Click("Canvas/BtnOnBack");
  Click("OnEnvSelectionPlay");
  EXPECT_TRUE(Active("battleModePanel"));
  EXPECT_EQ(Holder().selectedEnvID, 1);
  int level = Holder().selectedLevelID;
  Menu().GetClickLevelID(3);
  EXPECT_EQ(Holder().selectedLevelID, level) << "free mode has no level list";
  EXPECT_EQ(Menu().ID, 0);
}

// The weapon a level starts with as the player's choices leave it: "EW" (the weapon switcher's
// first draw) and the selection's WeaponEquipedlID (the spawner's draw, which decides). The
// melee mode holds the knife; any other mode gets back the gun the player had equipped, in the
// same run or after a restart.
struct WeaponCase {
  friend void PrintTo(const WeaponCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  std::vector<const char*> steps;  // "equip AK", "melee", "campaign", "match", "restart"
  int ew, selection;
};

class WeaponAcrossModes : public FrontEndTest, public ::testing::WithParamInterface<WeaponCase> {
 protected:
  void Step(const std::string& step) {
    if (step == "equip AK") {
      Store().SetInt("isAK47", 1);
      Click("BtnArmoury");
      Click("OnWeaponClick(5)");
      Click("SelectEquipedWeapon");
      Click("Canvas/BtnOnBack");
    } else if (step == "restart") {
      Frame();  // the frame's writes reach the save
      Start();
      ASSERT_TRUE(engine->Scenes().LoadSceneNow("Consent"));
      Frame();
      ASSERT_EQ(engine->Scenes().ActiveScene()->Name(), "MainMenu");
    } else {
      // A mode chosen, then back out to the main panel without playing.
      const char* mode = step == "melee" ? "ModeSelect(2)" : step == "match" ? "ModeSelect(3)" : "ModeSelect(0)";
      Click("OnPlayGame");
      Click(mode);
      WaitSeconds(0.25);
      for (int i = 0; i < 3; ++i) Click("Canvas/BtnOnBack");  // environments, modes, characters
      ASSERT_TRUE(Active("mmPanel"));
    }
  }
};

TEST_P(WeaponAcrossModes, LeavesTheWeaponTheTableSays) {
  const WeaponCase& c = GetParam();
  UseSaveFolder();
  OpenMenuFresh();
  EXPECT_EQ(Holder().WeaponEquipedlID, 0) << "a fresh selection starts at 0";
  for (const char* step : c.steps) {
    SCOPED_TRACE(step);
    Step(step);
  }
  EXPECT_EQ(Store().GetInt("EW"), c.ew);
  EXPECT_EQ(Holder().WeaponEquipedlID, c.selection);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, WeaponAcrossModes,
    ::testing::Values(WeaponCase{"FirstRunCampaign", {"campaign"}, 4, 4},
                      WeaponCase{"MeleeHoldsTheKnife", {"equip AK", "melee"}, 10, 10},
                      WeaponCase{"CampaignAfterMelee", {"melee", "campaign"}, 4, 4},
                      WeaponCase{"CampaignAfterMeleeAndARestart", {"melee", "restart", "campaign"}, 4, 4},
                      WeaponCase{"EquippedGunBackAfterMelee", {"equip AK", "melee", "campaign"}, 5, 5},
                      WeaponCase{"EquippedGunBackAfterARestart", {"equip AK", "melee", "restart", "campaign"}, 5, 5},
                      WeaponCase{"EquippedGunInATeamMatch", {"equip AK", "melee", "match"}, 5, 5},
                      WeaponCase{"EquippedGunStaysInCampaign", {"equip AK", "campaign"}, 5, 5}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MainMenuFlow, SoundAndAutoFireToggles) {
  OpenMenuFresh();
  auto* music = Get("menuMusic").GetComponent<AudioSource>();
  EXPECT_FALSE(music->mute);
  EXPECT_EQ(Sprite("settingsPanel/BtnOnSoundClick"), "toggle_on");
  Click("btnSetting");
  Click("BtnOnSoundClick");
  EXPECT_EQ(Store().GetInt("isSound"), 0);
  EXPECT_EQ(Sprite("settingsPanel/BtnOnSoundClick"), "toggle_off");
  EXPECT_TRUE(music->mute);
  Click("BtnOnSoundClick");
  EXPECT_EQ(Store().GetInt("isSound"), 1);
  EXPECT_FALSE(music->mute);

  Store().SetInt("isSound", 5);  // not a value the game writes: any nonzero counts as on
  Click("BtnOnSoundClick");
  EXPECT_EQ(Store().GetInt("isSound"), 0);

  EXPECT_EQ(Sprite("settingsPanel/BtnOnAutoFireClick"), "toggle_off");
  Click("BtnOnAutoFireClick");
  EXPECT_EQ(Store().GetInt("isAutoFire"), 1);
  EXPECT_EQ(Sprite("settingsPanel/BtnOnAutoFireClick"), "toggle_on");

  auto* slider = Get("sensitivityHandler").GetComponent<Slider>();
  EXPECT_FLOAT_EQ(slider->value, 0.25f) << "the slider shows the stored sensitivity";
  slider->SetValue(0.6f);
  EXPECT_FLOAT_EQ(Store().GetFloat("isSensivity"), 0.6f);

  // Sound off is applied to the menu's sources when it opens again.
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("MainMenu"));
  Frame();
  EXPECT_TRUE(Get("menuMusic").GetComponent<AudioSource>()->mute);
  EXPECT_EQ(Sprite("settingsPanel/BtnOnSoundClick"), "toggle_off");
  EXPECT_FLOAT_EQ(Get("sensitivityHandler").GetComponent<Slider>()->value, 0.6f);
}

// The settings' controls: INVERT Y toggles and is stored; a key row waits for the next key and
// stores it, a key another control had changes places with it, Esc gives up, DEFAULTS puts
// every key back; the keys are read again when the settings open.
TEST_F(MainMenuFlow, ControlsScreenRebindsKeysAndInvertY) {
  OpenMenuFresh();
  Click("btnSetting");
  EXPECT_EQ(Sprite("settingsPanel/BtnOnInvertYClick"), "toggle_off");
  Click("BtnOnInvertYClick");
  EXPECT_EQ(Store().GetInt(kInvertYKey), 1);
  EXPECT_EQ(Sprite("settingsPanel/BtnOnInvertYClick"), "toggle_on");

  Click("BtnControls");
  ASSERT_TRUE(Active("controlsPanel"));
  Input& in = engine->Get<Input>();
  auto press = [&](const char* key) {
    in.KeyDown(key);
    Frame();
    in.KeyUp(key);
    Frame();
  };
  EXPECT_EQ(Label("controlsPanel/caption7"), "RELOAD");
  EXPECT_EQ(Label("controlsPanel/key7/label"), "R");
  Click("controlsPanel/key7");
  EXPECT_EQ(Label("controlsPanel/key7/label"), "PRESS A KEY");
  press("G");
  EXPECT_EQ(Label("controlsPanel/key7/label"), "G");
  EXPECT_EQ(Label("controlsPanel/key8/label"), "R") << "the grenade takes reload's old key";
  EXPECT_EQ(Store().GetString("key_Reload"), "G");
  EXPECT_EQ(Store().GetString("key_Grenade"), "R");

  Click("controlsPanel/key5");  // sprint
  press("Escape");
  EXPECT_EQ(Label("controlsPanel/key5/label"), "SHIFT") << "Esc gives up";

  // Read again at the next opening, from the store.
  in.ResetKeyBindings();
  Click("controlsPanel/ok");
  Click("settingsPanel/BtnCloseSettings");
  Click("btnSetting");
  Click("BtnControls");
  EXPECT_EQ(Label("controlsPanel/key7/label"), "G");
  Click("controlsPanel/defaults");
  EXPECT_EQ(Label("controlsPanel/key7/label"), "R");
  EXPECT_EQ(Store().GetString("key_Reload"), "R");
}

TEST_F(MainMenuFlow, RewardedCashCountsUpInRealTime) {
  OpenMenuFresh();
  Click("BtnArmoury");
  Click("Canvas/BtnOnBack");
  Menu().RewardBcak();  // the main panel shows the stored cash
  EXPECT_EQ(Label("mmPanel/currentTextTM"), "500");
  engine->GetTime().timeScale = 0;
  Menu().AddRewardedCash();
  EXPECT_EQ(Store().GetInt("currentCash"), 1500) << "stored at once";
  EXPECT_EQ(Label("mmPanel/currentTextTM"), "500");
  WaitSeconds(0.06);
  EXPECT_EQ(Label("mmPanel/currentTextTM"), "1000");
  WaitSeconds(0.06);
  EXPECT_EQ(Label("mmPanel/currentTextTM"), "1500");
  WaitSeconds(0.2);
  EXPECT_EQ(Label("mmPanel/currentTextTM"), "1500");
}

// Whatever pays cash holds it within 0..999999999 (an int that only grows would pass 2^31 - 1
// and wrap negative); the labels show the held balance.
TEST_F(MainMenuFlow, CashIsHeldWithinItsRangeByEveryPayer) {
  struct Case {
    const char* name;
    std::function<void()> pay;
  };
  const Case cases[] = {
      {"menu visit", [&] { ASSERT_TRUE(engine->Scenes().LoadSceneNow("MainMenu")); }},
      {"rewarded cash", [&] { Menu().AddRewardedCash(); }},
      {"bonus", [&] { Click("Canvas/Bonus"); }},
      {"calendar day", [&] {
         Click("OnDailyRewrRd");
         Frame();
         Click("Claim");
       }},
      {"armoury video", [&] {
         Click("BtnArmoury");
         WaitSeconds(2.1);  // a video loads
         Click("inventorySelectionPanel/ShowRewardedVideo");
         WaitSeconds(1.0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    OpenMenuFresh();
    Store().SetInt("currentCash", 2147483600);
    c.pay();
    WaitSeconds(0.5);
    EXPECT_EQ(Store().GetInt("currentCash"), 999999999);
  }
  Start();
  OpenMenuFresh();
  Store().SetInt("currentCash", 2147483600);
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("MainMenu"));
  EXPECT_EQ(Label("mmPanel/currentTextTM"), "999999999");
  EXPECT_TRUE(Logged("MainMenuManager: currentCash 2147483600 + 500 is held at 999999999"));
}

// The bonus gives something that lasts: its cash is stored at once and counted up on the main
// panel, and its loot plays a sound the menu knows.
TEST_F(MainMenuFlow, BonusPaysCashCountedUpAndItsLootSounds) {
  OpenMenuFresh();
  Frame();
  ASSERT_EQ(Label("Canvas/Bonus/t"), "Claim Now!");
  MarkLog();
  Click("Canvas/Bonus");
  EXPECT_EQ(Store().GetInt("currentCash"), 1500) << "stored at once";
  std::vector<std::string> shown;
  for (int i = 0; i < 20; ++i) {
    const std::string label = Label("mmPanel/currentTextTM");
    if (shown.empty() || shown.back() != label) shown.push_back(label);
    Frame();
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"500", "1000", "1500"}));
  int sounding = 0;
  for (AudioSource* a : engine->Objects().FindComponents<AudioSource>(false))
    if (a->GetEntity()->Tag() == "Loot" && a->clip == "loot_drop" && a->IsClipPlaying()) ++sounding;
  EXPECT_EQ(sounding, 1);
  EXPECT_FALSE(Logged("unknown clip"));
  EXPECT_EQ(Label("Canvas/Bonus/t"), "23:59:59");

  // The armoury's weapons have their sound too.
  Click("BtnArmoury");
  EXPECT_TRUE(Get("inventorySelectionPanel/audio/audio4").GetComponent<AudioSource>()->IsClipPlaying());
  EXPECT_FALSE(Logged("unknown clip"));
}

// Sound switched off stays off for the sources shown later: the armoury's weapon sounds and
// the bonus loot come on silent, and come on audible again once sound is back.
TEST_F(MainMenuFlow, SoundOffSilencesSourcesShownLater) {
  OpenMenuFresh();
  Click("btnSetting");
  Click("BtnOnSoundClick");
  Click("BtnCloseSettings");
  ASSERT_EQ(Store().GetInt("isSound"), 0);
  Click("BtnArmoury");
  auto* weaponSound = Get("inventorySelectionPanel/audio/audio4").GetComponent<AudioSource>();
  ASSERT_TRUE(weaponSound->IsClipPlaying());
  EXPECT_TRUE(weaponSound->mute);
  Click("OnWeaponClick(5)");
  EXPECT_TRUE(Get("inventorySelectionPanel/audio/audio5").GetComponent<AudioSource>()->mute);
  Click("Canvas/BtnOnBack");
  Click("Canvas/Bonus");
  int loot = 0;
  for (AudioSource* a : engine->Objects().FindComponents<AudioSource>(false)) {
    if (a->GetEntity()->Tag() != "Loot") continue;
    ++loot;
    EXPECT_TRUE(a->mute) << a->GetEntity()->Path();
  }
  EXPECT_EQ(loot, 1);

  Click("btnSetting");
  Click("BtnOnSoundClick");
  Click("BtnCloseSettings");
  Click("BtnArmoury");
  EXPECT_FALSE(Get("inventorySelectionPanel/audio/audio4").GetComponent<AudioSource>()->mute);
}

// Both cash counters read the store when they are shown: the main panel after the armoury
// has spent, the armoury at its first opening in a visit.
TEST_F(MainMenuFlow, BothCashCountersShowTheStoreWhenShown) {
  OpenMenuFresh();
  Store().SetInt("currentCash", 2500);
  Click("BtnArmoury");
  EXPECT_EQ(Label("inventorySelectionPanel/currentCash"), "2500");
  Click("OnWeaponClick(2)");
  Click("BtnBuy");
  WaitSeconds(0.5);
  EXPECT_EQ(Label("inventorySelectionPanel/currentCash"), "1000");
  Click("Canvas/BtnOnBack");
  EXPECT_EQ(Label("mmPanel/currentTextTM"), "1000");
}

TEST_F(MainMenuFlow, ProfilePanelOpensByItselfOnlyOnce) {
  OpenMenuFresh();
  EXPECT_FALSE(Active("playerProfile"));
  Menu().RewardBcak();
  EXPECT_TRUE(Active("playerProfile"));
  EXPECT_EQ(Store().GetInt("Profiles"), 1);
  Menu().RewardBcak();
  EXPECT_FALSE(Active("playerProfile"));
}

TEST_F(MainMenuFlow, FreeGunNoticeAndLevelNotice) {
  OpenMenuFresh();
  Menu().RequireLevelPanel();
  EXPECT_TRUE(Active("levelRequire"));
  Store().SetInt("GunUnlocked", 1);
  Menu().GunUnlockedFun();
  EXPECT_TRUE(Active("gunInventory"));
  EXPECT_EQ(Store().GetInt("GunUnlocked"), 0);
  EXPECT_EQ(Store().GetInt("RLP"), 1);
  Menu().RequireLevelPanel();
  EXPECT_FALSE(Active("levelRequire"));
}

TEST_F(MainMenuFlow, QuitFromTheExitDialog) {
  OpenMenuFresh();
  Click("Canvas/BtnOnBack");
  Click("BtnExitNo");
  EXPECT_FALSE(Active("exitPanel"));
  Click("Canvas/BtnOnBack");
  Click("OnGameQuit");
  EXPECT_TRUE(engine->App().QuitRequested());
}

}  // namespace
}  // namespace outpost::test
