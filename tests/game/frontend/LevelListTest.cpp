// The level list and the level load behind the loading screen.
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "game/core/MainMenuMemory.h"
#include "tests/game/frontend/FrontEndFixture.h"

#include "platform/ui/ScrollView.h"

namespace outpost::test {
namespace {

class LevelList : public FrontEndTest {
 protected:
  // Main panel -> mode -> environment -> level list, as the player clicks it.
  void OpenList(int mode, int env) {
    Click("OnPlayGame");
    Click("ModeSelect(" + std::to_string(mode) + ")");
    WaitSeconds(0.25);
    Click("OnEnvSelection(" + std::to_string(env) + ")");
    WaitSeconds(0.25);
    ASSERT_TRUE(Active("levelSelectionPanel"));
  }
  std::string LevelButton(int level) { return "GetClickLevelID(" + std::to_string(level) + ")"; }
  int Shown() {
    int n = 0;
    for (int l = 1; l <= 10; ++l) n += Active(LevelButton(l)) ? 1 : 0;
    return n;
  }
  int ClickableCount() {
    int n = 0;
    for (int l = 1; l <= 10; ++l) n += Clickable(LevelButton(l)) ? 1 : 0;
    return n;
  }
  float Scroll() { return Get("levelScrollRect").GetComponent<ScrollView>()->horizontalNormalizedPosition; }
};

struct UnlockCase {
  friend void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  int mode, env;
  const char* key;  // progress key set before the list opens (nullptr: the fresh record)
  int value;
  int shown, clickable;
  float scroll;
  int preselected;
};

class Unlocking : public LevelList, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(Unlocking, FollowsTheStoredProgress) {
  const UnlockCase& c = GetParam();
  OpenMenuFresh();
  if (c.key) Store().SetInt(c.key, c.value);
  OpenList(c.mode, c.env);
  EXPECT_EQ(Shown(), c.shown);
  EXPECT_EQ(ClickableCount(), c.clickable);
  EXPECT_NEAR(Scroll(), c.scroll, 1e-5);
  EXPECT_EQ(Holder().selectedLevelID, c.preselected);
  EXPECT_EQ(Menu().ID, c.preselected);
  EXPECT_TRUE(Active(LevelButton(c.preselected) + "/selected"));
  EXPECT_FALSE(Active(LevelButton(c.preselected) + "/lock")) << "an unlocked button drops its lock";
  if (c.clickable < c.shown) {
    EXPECT_TRUE(Active(LevelButton(c.clickable + 1) + "/lock"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Progress, Unlocking,
    ::testing::Values(UnlockCase{"FreshCampaignEnv2", 0, 2, nullptr, 0, 10, 1, 0.0f, 1},
                      UnlockCase{"FreshMeleeEnv1", 2, 1, nullptr, 0, 5, 1, 0.0f, 1},
                      UnlockCase{"CampaignSevenOfEnv3", 0, 3, "Env_3", 7, 10, 7, 0.35f, 7},
                      UnlockCase{"MeleeFiveDoneEnv4", 2, 4, "Env_24", 5, 10, 6, 0.30f, 6},
                      // Progress past the list's end: the last button is the newest level.
                      UnlockCase{"CampaignBeyondEnv1", 0, 1, "Env_1", 40, 5, 5, 0.0f, 5},
                      UnlockCase{"MeleeBeyondEnv2", 2, 2, "Env_22", 99, 10, 10, 0.5f, 10},
                      // A record without progress still plays level 1.
                      UnlockCase{"NoProgressEnv2", 0, 2, "Env_2", 0, 10, 1, 0.0f, 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LevelList, ClampingIsLoggedOnce) {
  OpenMenuFresh();
  Store().SetInt("Env_1", 40);
  OpenList(0, 1);
  EXPECT_TRUE(Logged("LevelSelectionScript: 40 levels unlocked in environment 1 but 5 buttons"));
}

TEST_F(LevelList, EnvironmentOneShowsFiveAfterAnotherShowedTen) {
  OpenMenuFresh();
  OpenList(0, 2);
  EXPECT_EQ(Shown(), 10);
  Click("Canvas/BtnOnBack");
  Click("OnEnvSelection(1)");
  WaitSeconds(0.25);
  EXPECT_EQ(Shown(), 5);
}

TEST_F(LevelList, ProgressInOneEnvironmentUnlocksEveryEnvironment) {
  OpenMenuFresh();
  for (const char* k : {"Env_1", "Env_2", "Env_3", "Env_4"}) Store().SetInt(k, 3);  // as a won level 2 leaves them
  OpenList(0, 4);
  EXPECT_EQ(ClickableCount(), 3);
  Click("Canvas/BtnOnBack");
  Click("OnEnvSelection(1)");
  WaitSeconds(0.25);
  EXPECT_EQ(ClickableCount(), 3);
}

TEST_F(LevelList, PlayLoadsTheEnvironmentBehindTheLoadingBar) {
  OpenMenuFresh();
  Store().SetInt("Env_1", 4);
  OpenList(0, 1);
  Click(LevelButton(3));
  EXPECT_EQ(Holder().selectedLevelID, 3);
  EXPECT_FALSE(Clickable(LevelButton(5))) << "locked";

  Click("BtnPlay");
  Frames(6);
  EXPECT_FALSE(Active("loadingScreen")) << "0.2 s pass first";
  // The bar as drawn each frame: after the updates, before a scene switch at the frame's end.
  struct FillProbe : EngineSystem {
    Ref<Image> bar;
    Ref<Entity> screen;
    std::vector<float> fills;
    void UiPass(Engine&) override {
      if (bar && screen && screen->ActiveInHierarchy()) fills.push_back(bar->fillAmount);
    }
  } probe;
  probe.bar.Reset(Get("loadingScreen/progressionBar").GetComponent<Image>());
  probe.screen.Reset(&Get("loadingScreen"));
  engine->AddSystem(&probe);
  for (int i = 0; i < 30 && engine->Scenes().ActiveScene()->Name() == "MainMenu"; ++i) Frame();
  engine->RemoveSystem(&probe);
  ASSERT_EQ(engine->Scenes().ActiveScene()->Name(), "Env_1");
  const std::vector<float>& fills = probe.fills;
  ASSERT_FALSE(fills.empty());
  EXPECT_FLOAT_EQ(fills.back(), 1.0f) << "full when the platform reports 0.9";
  for (size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]);

  ASSERT_TRUE(UserStatsHolder::Instance.IsLive(*engine)) << "the selection travels into the level";
  EXPECT_EQ(Holder().modeID, 0);
  EXPECT_EQ(Holder().selectedEnvID, 1);
  EXPECT_EQ(Holder().selectedLevelID, 3);
  EXPECT_EQ(MainMenuManager::Instance.Last(*engine)->ID, 3) << "readable after the menu is gone";
  EXPECT_FALSE(MainMenuManager::Instance.IsLive(*engine));

  // Back in the menu the selection is kept.
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("MainMenu"));
  EXPECT_EQ(Holder().selectedLevelID, 3);
  EXPECT_EQ(Holder().selectedEnvID, 1);
}

TEST_F(LevelList, MatchTypeStartsATeamMatchInTheChosenEnvironment) {
  OpenMenuFresh();
  Click("OnPlayGame");
  Click("ModeSelect(3)");
  WaitSeconds(0.25);
  Click("OnEnvSelection(3)");
  WaitSeconds(0.25);
  Store().SetInt("EW", 7);  // a Gatling gun not owned: the match gets the MP5
  Click("TDMType(2)");
  EXPECT_EQ(Store().GetInt("EW"), 4);
  EXPECT_TRUE(Active("battleModePanel/TDMType(2)/selected"));
  WaitSeconds(1.0);
  EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "Env_3") << "the scene of the environment chosen";
  EXPECT_EQ(Holder().selectedEnvID, 4) << "team matches report environment 4";
  EXPECT_EQ(Holder().selectedLevelID, 1);
  EXPECT_EQ(Holder().tdmID, 2);
  EXPECT_EQ(Holder().modeID, 3);
}

// A match type chosen while no environment is selected loads nothing.
TEST_F(LevelList, MatchTypeWithoutEnvironmentLoadsNothing) {
  OpenMenuFresh();
  Click("OnPlayGame");
  Click("ModeSelect(1)");
  WaitSeconds(0.25);
  Click("OnEnvSelection(2)");
  WaitSeconds(0.25);
  ASSERT_TRUE(Active("battleModePanel"));
  Holder().selectedEnvID = 0;
  Click("TDMType(1)");
  WaitSeconds(1.0);
  EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "MainMenu");
  EXPECT_TRUE(Active("battleModePanel/TDMType(1)/selected"));
  EXPECT_FALSE(Active("loadingScreen"));

  Click("TDMTypePlay");
  WaitSeconds(1.0);
  EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "Env_1");
  EXPECT_EQ(Holder().tdmID, 0);
}

// PLAY with no environment chosen would load the menu itself and pay its visit again.
TEST_F(LevelList, PlayWithoutAnEnvironmentLoadsNothingAndPaysNothing) {
  OpenMenuFresh();
  Menu().BtnPlay();
  WaitSeconds(1.0);
  EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "MainMenu");
  EXPECT_FALSE(Active("loadingScreen"));
  EXPECT_EQ(Store().GetInt("currentCash"), 500) << "no new visit";
  EXPECT_TRUE(Logged("MainMenuManager: PLAY with no environment chosen (0); nothing loads"));
  Menu().BtnGamePlaySwitch(7);
  EXPECT_TRUE(Logged("MainMenuManager: no scene for environment 7"));
}

// QUICK PLAY skips the environment choice with the environment of the last level played in
// this run, else the first; the level list then shows that environment's levels (the match
// types for the other modes), and PLAY or a match type starts a level there.
struct QuickPlayCase {
  friend void PrintTo(const QuickPlayCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  int mode;
  int played;  // environment of a level played first; 0: none this run
  int env;     // environment quick play starts in
};

class QuickPlay : public LevelList, public ::testing::WithParamInterface<QuickPlayCase> {};

TEST_P(QuickPlay, StartsALevelOfTheLastEnvironment) {
  const QuickPlayCase& c = GetParam();
  OpenMenuFresh();
  if (c.played) {
    OpenList(0, c.played);
    Click("BtnPlay");
    WaitSeconds(1.0);
    ASSERT_EQ(engine->Scenes().ActiveScene()->Name(), "Env_" + std::to_string(c.played));
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("MainMenu"));  // back from the level
  }
  const int cash = Store().GetInt("currentCash");
  Click("OnPlayGame");
  Click("ModeSelect(" + std::to_string(c.mode) + ")");
  WaitSeconds(0.25);
  Click("OnEnvSelectionPlay");
  EXPECT_EQ(Holder().selectedEnvID, c.env);
  EXPECT_TRUE(Get("OnEnvSelection(" + std::to_string(c.env) + ")/selected").ActiveSelf()) << "its marker";
  if (UserStatsHolder::IsLevelListMode(c.mode)) {
    ASSERT_TRUE(Active("levelSelectionPanel"));
    EXPECT_EQ(Shown(), c.env == 1 ? 5 : 10);
    EXPECT_TRUE(Clickable(LevelButton(1)));
    EXPECT_EQ(Holder().selectedLevelID, 1);
    Click("BtnPlay");
  } else {
    ASSERT_TRUE(Active("battleModePanel"));
    Click("TDMType(0)");
  }
  WaitSeconds(1.0);
  EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "Env_" + std::to_string(c.env));
  EXPECT_EQ(Store().GetInt("currentCash"), cash) << "no menu visit paid on the way";
}

INSTANTIATE_TEST_SUITE_P(Modes, QuickPlay,
                         ::testing::Values(QuickPlayCase{"CampaignFirstEnvironment", 0, 0, 1},
                                           QuickPlayCase{"CampaignAfterEnv1", 0, 1, 1},
                                           QuickPlayCase{"CampaignAfterEnv3", 0, 3, 3},
                                           QuickPlayCase{"MeleeAfterEnv2", 2, 2, 2},
                                           QuickPlayCase{"TeamBattleAfterEnv4", 1, 4, 4},
                                           QuickPlayCase{"FreeModeFirstEnvironment", 4, 0, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

// Only weapons the player owns reach a level: a gun on sale browsed last in the armoury and
// a loadout slot holding one are replaced before the level loads.
TEST_F(LevelList, OnlyOwnedWeaponsReachTheLevel) {
  OpenMenuFresh();
  Store().SetString("weaponOne", "7GatlingGun");
  Store().SetString("weaponTwo", "2Pistol");
  Click("BtnArmoury");
  Click("OnWeaponClick(6)");  // the heavy machine gun, on sale
  EXPECT_EQ(Holder().WeaponEquipedlID, 4) << "browsed, not taken";
  Click("Canvas/BtnOnBack");
  OpenList(0, 1);
  Holder().WeaponEquipedlID = 6;  // as any other writer might leave it
  Click("BtnPlay");
  WaitSeconds(1.0);
  ASSERT_EQ(engine->Scenes().ActiveScene()->Name(), "Env_1");
  EXPECT_EQ(Holder().WeaponEquipedlID, 4) << "the equipped MP5";
  EXPECT_EQ(Store().GetInt("EW"), 4);
  EXPECT_EQ(Store().GetString("weaponOne"), "4AssaultRifle") << "the first owned weapon slot two does not hold";
  EXPECT_EQ(Store().GetString("weaponTwo"), "2Pistol");
  EXPECT_EQ(Holder().selectedWeaponOneName, "4AssaultRifle");
}

// Every environment opens in every mode from the menu's own buttons: the level list's PLAY in
// modes 0 and 2, a match type in the others; the environment's scene replaces the menu with
// the player in it and the mode's start under way. (A scene that cannot give a level is
// refused with its reason: LevelSceneCheckTest.)
TEST_F(LevelList, EveryEnvironmentOpensALevelInEveryMode) {
  OpenMenuFresh();
  for (int mode = 0; mode <= 4; ++mode)
    for (int env = 1; env <= 4; ++env) {
      SCOPED_TRACE("mode " + std::to_string(mode) + " env " + std::to_string(env));
      ASSERT_TRUE(engine->Scenes().LoadSceneNow("MainMenu"));
      Click("OnPlayGame");
      Click("ModeSelect(" + std::to_string(mode) + ")");
      WaitSeconds(0.25);
      Click("OnEnvSelection(" + std::to_string(env) + ")");
      WaitSeconds(0.25);
      const bool list = UserStatsHolder::IsLevelListMode(mode);
      if (list)
        Click("BtnPlay");
      else
        Click("TDMType(0)");
      WaitSeconds(1.0);
      EXPECT_EQ(Holder().modeID, mode);
      EXPECT_EQ(Holder().selectedEnvID, list ? env : 4);
      EXPECT_EQ(Holder().selectedLevelID, 1);
      ASSERT_EQ(engine->Scenes().ActiveScene()->Name(), "Env_" + std::to_string(env));
      const bool team = mode == 1 || mode == 3;
      // The single-player set comes alive at 0.5 s; a team match shows its loading screen first.
      Entity* shown = engine->Scenes().ActiveScene()->FindPath(team ? "Canvas/loadingMulti" : "SinglePlayerSet");
      ASSERT_NE(shown, nullptr);
      EXPECT_TRUE(shown->ActiveInHierarchy());
      EXPECT_NE(engine->Scenes().ActiveScene()->FindPath("Player"), nullptr);
    }
}

}  // namespace
}  // namespace outpost::test
