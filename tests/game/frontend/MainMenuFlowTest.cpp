// The consent screen and the main menu's panels, driven by clicks.
#include "tests/game/frontend/FrontEndFixture.h"

#include "platform/audio/AudioSource.h"
#include "platform/ui/Slider.h"

namespace outpost::test {
namespace {

using MainMenuFlow = FrontEndTest;

TEST_F(MainMenuFlow, AcceptingConsentReachesTheMenuWithTheVisitCash) {
  ASSERT_TRUE(engine->LoadSceneNow("Consent")) << engine->LastLoadError();
  EXPECT_TRUE(Active("Consent/dialog"));
  EXPECT_TRUE(Analytics::Of(*engine)->Initialised());
  EXPECT_EQ(Store().GetInt("v1.0"), 1) << "the first-run record is written on the first screen";

  Click("Yes");
  Frame();
  ASSERT_EQ(engine->ActiveScene()->Name(), "MainMenu");
  EXPECT_EQ(Store().GetInt("IsFirstTime"), 1);
  EXPECT_EQ(Store().GetInt("currentCash"), 500);
  EXPECT_EQ(Label("mmPanel/currentTextTM"), "500");
  EXPECT_TRUE(Active("mmPanel"));
  EXPECT_EQ(Store().GetInt("isSound"), 1) << "the menu's sound handler turns sound on at the first launch";
  for (const char* melee : {"Knife", "Sword", "Maze"}) EXPECT_EQ(Store().GetInt(melee), 1) << melee;
  ASSERT_TRUE(UserStatsHolder::Instance.IsLive());
  EXPECT_EQ(UserStatsHolder::Instance->GetEntity()->Tag(), "MainDataHolder");
  EXPECT_TRUE(engine->App().KeepScreenAwake());

  // The next launch passes straight on.
  Start();
  ASSERT_TRUE(engine->LoadSceneNow("Consent"));
  Store().SetInt("IsFirstTime", 1);
  ASSERT_TRUE(engine->LoadSceneNow("Consent"));
  EXPECT_FALSE(Active("Consent/dialog"));
  Frame();
  EXPECT_EQ(engine->ActiveScene()->Name(), "MainMenu");
}

TEST_F(MainMenuFlow, DecliningStillContinuesAndAsksAgainNextLaunch) {
  ASSERT_TRUE(engine->LoadSceneNow("Consent"));
  Click("No");
  Frame();
  EXPECT_EQ(engine->ActiveScene()->Name(), "MainMenu");
  EXPECT_EQ(Store().GetInt("IsFirstTime"), 0);
  ASSERT_TRUE(engine->LoadSceneNow("Consent"));
  EXPECT_TRUE(Active("Consent/dialog"));
}

TEST_F(MainMenuFlow, PolicyLinksOpenOnlyAsWebLinks) {
  ASSERT_TRUE(engine->LoadSceneNow("Consent"));
  Click("openPrivacyPolicy");
  Click("openTermPolicy");
  ASSERT_EQ(engine->App().OpenedLinks().size(), 2u);
  EXPECT_EQ(engine->App().OpenedLinks()[0], "https://outpost-strike.example.com/privacy");
  EXPECT_EQ(engine->App().OpenedLinks()[1], "https://outpost-strike.example.com/terms");

  // A link edited into something else is refused, never handed to a shell.
  auto* consent = engine->FindComponent(*Registry::Get().Find("ConsentScript"));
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
  ASSERT_TRUE(engine->LoadSceneNow("MainMenu"));
  EXPECT_EQ(Store().GetInt("currentCash"), 1000);
  EXPECT_EQ(Label("mmPanel/currentTextTM"), "1000");
  Frame();
  EXPECT_EQ(engine->FindComponents<UserStatsHolder>(true).size(), 1u) << "the menu's copy of the holder leaves";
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
  auto* source = MMSoundHandler::Instance->source.get();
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

  // The quick-play button of the environment panel opens the level list in free mode.
  Click("Canvas/BtnOnBack");
  Click("OnEnvSelectionPlay");
  EXPECT_TRUE(Active("levelSelectionPanel"));
  EXPECT_EQ(Holder().selectedEnvID, 0);
  EXPECT_FALSE(Clickable("GetClickLevelID(1)")) << "free mode has no level list";
  int level = Holder().selectedLevelID;
  Menu().GetClickLevelID(3);
  EXPECT_EQ(Holder().selectedLevelID, level);
  EXPECT_EQ(Menu().ID, 0);
}

TEST_F(MainMenuFlow, MeleeModeEquipsTheKnife) {
  OpenMenuFresh();
  Click("OnPlayGame");
  Click("ModeSelect(2)");
  EXPECT_EQ(Store().GetInt("EW"), 10);
  EXPECT_EQ(Holder().WeaponEquipedlID, 10) << "the armoury was shown the knife";
  WaitSeconds(0.25);
  Click("Canvas/BtnOnBack");
  Click("ModeSelect(0)");
  EXPECT_EQ(Store().GetInt("EW"), 4);
}

// A first run that never opens the armoury still takes the equipped weapon (the MP5, 4) into
// its level, not the starter weapon.
TEST_F(MainMenuFlow, AFreshSelectionCarriesTheEquippedWeapon) {
  OpenMenuFresh();
  EXPECT_EQ(Store().GetInt("EW"), 4);
  EXPECT_EQ(Holder().WeaponEquipedlID, 4);
}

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
  ASSERT_TRUE(engine->LoadSceneNow("MainMenu"));
  Frame();
  EXPECT_TRUE(Get("menuMusic").GetComponent<AudioSource>()->mute);
  EXPECT_EQ(Sprite("settingsPanel/BtnOnSoundClick"), "toggle_off");
  EXPECT_FLOAT_EQ(Get("sensitivityHandler").GetComponent<Slider>()->value, 0.6f);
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
