// The menu's small helpers: the campaign button's pictures, the environment marker, the
// level content switch and the menu sound handler's slots.
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "tests/game/frontend/FrontEndFixture.h"

#include <set>

#include "game/armoury/RewardedVideoOffer.h"
#include "game/frontend/BtnCampaignAnimationController.h"
#include "game/frontend/GameDataEnablerScript.h"
#include "game/frontend/RewardPrefab.h"
#include "platform/audio/AudioSource.h"

namespace outpost::test {
namespace {

using SmallComponents = FrontEndTest;

// The campaign button's own animation flips its two pictures every 0.6 s of the menu.
TEST_F(SmallComponents, CampaignButtonPicturesFlipBackAndForth) {
  OpenMenuFresh();
  EXPECT_EQ(Sprite("OnPlayGame"), "button");
  EXPECT_EQ(Sprite("OnPlayGame/glow"), "play_glow");
  WaitSeconds(0.7);
  EXPECT_EQ(Sprite("OnPlayGame"), "button_glow");
  EXPECT_EQ(Sprite("OnPlayGame/glow"), "play_stats_dim");
  WaitSeconds(0.6);
  EXPECT_EQ(Sprite("OnPlayGame"), "button");
  EXPECT_EQ(Sprite("OnPlayGame/glow"), "play_glow");
  WaitSeconds(0.6);
  EXPECT_EQ(Sprite("OnPlayGame"), "button_glow");

  auto* c = Get("OnPlayGame").GetComponent<BtnCampaignAnimationController>();
  ASSERT_NE(c, nullptr);
  c->images.resize(2);
  c->LowerImages();
  EXPECT_EQ(Sprite("OnPlayGame/glow"), "play_stats_dim");
  EXPECT_TRUE(Logged("BtnCampaignAnimationController.images: needs 4 pictures, has 2"));
}

// Every menu component has its place in the shipped scenes: the video offers by reward kind
// (1 in the armoury's short-of-cash dialog, 5 the main panel's rewarded cash, 4 on the
// free-mode result of the town), the calendar's reward display, and the town's content
// switch, which shows its ambience and spawns its extra content when the level starts.
TEST_F(SmallComponents, EveryComponentIsPlacedInAShippedScene) {
  auto offers = [&] {
    std::set<int> kinds;
    for (auto* o : engine->Objects().FindComponents<RewardedVideoOffer>(true)) kinds.insert(o->Index);
    return kinds;
  };
  OpenMenuFresh();
  EXPECT_EQ(offers(), (std::set<int>{0, 1, 5}));
  EXPECT_EQ(engine->Objects().FindComponents<RewardPrefab>(true).size(), 1u);
  EXPECT_NE(Find("dreward/panelReward/rewardGlow"), nullptr);

  ASSERT_TRUE(engine->Scenes().LoadSceneNow("Env_1")) << engine->Scenes().LastLoadError();
  Frame();
  EXPECT_EQ(offers(), (std::set<int>{2, 3, 4}));
  EXPECT_EQ(engine->Objects().FindComponents<GameDataEnablerScript>(true).size(), 1u);
  EXPECT_TRUE(Active("Environment/ambience"));
  EXPECT_NE(Find("Env_1_Data"), nullptr) << "the environment's extra content";
}

// The main panel's video offer runs the menu's rewarded cash: 1000, counted up in two steps.
TEST_F(SmallComponents, MainPanelVideoPaysTheRewardedCash) {
  OpenMenuFresh();
  WaitSeconds(2.1);  // the first video loads
  Click("mmPanel/FreeCash");
  WaitSeconds(0.6);  // the impression, half a second into the video
  EXPECT_EQ(Store().GetInt("currentCash"), 1500);
  WaitSeconds(0.2);
  EXPECT_EQ(Label("mmPanel/currentTextTM"), "1500");
}

TEST_F(SmallComponents, EnvironmentMarkerFollowsTheSelection) {
  OpenMenuFresh();
  Click("OnPlayGame");
  Click("ModeSelect(0)");
  WaitSeconds(0.25);
  EXPECT_TRUE(Active("envSelectionPanel/noneSelected")) << "no environment chosen yet";
  Click("OnEnvSelection(3)");
  WaitSeconds(0.25);
  Click("Canvas/BtnOnBack");
  EXPECT_TRUE(Active("OnEnvSelection(3)/selected"));
  EXPECT_FALSE(Active("envSelectionPanel/noneSelected"));

  Holder().selectedEnvID = 9;  // no marker for it: all off, one log line
  Click("Canvas/BtnOnBack");
  Click("ModeSelect(0)");
  WaitSeconds(0.25);
  EXPECT_TRUE(Logged("EnviromentID.isSelected: index 9 is outside the list of 5"));
  EXPECT_FALSE(Active("OnEnvSelection(3)/selected"));
}

TEST_F(SmallComponents, LevelContentIsSwitchedOnWhenTheLevelStarts) {
  Entity* holder = engine->Objects().CreateEntity("EnvHolder");
  holder->SetTag("EnvHolder");
  Entity* content = engine->Objects().CreateEntity("content", holder);
  content->SetActive(false);
  Entity* starter = engine->Objects().CreateEntity("starter");
  starter->SetActive(false);
  starter->AddComponent<GameDataEnablerScript>()->isEnv_1 = true;
  starter->SetActive(true);
  EXPECT_TRUE(content->ActiveSelf());
  EXPECT_TRUE(Logged("GameDataEnablerScript: no template \"Env_Data/Env_1_Data\""));

  holder->SetTag("Untagged");
  starter->SetActive(false);
  starter->SetActive(true);
  EXPECT_TRUE(Logged("no object tagged \"EnvHolder\""));
}

TEST_F(SmallComponents, MenuSoundSlots) {
  OpenMenuFresh();
  MMSoundHandler& sound = *MMSoundHandler::Instance.Last(*engine);
  AudioSource& source = *sound.source.get();
  Click("OnPlayGame");
  Click("ModeSelect(0)");
  WaitSeconds(0.25);
  Click("OnEnvSelection(1)");
  WaitSeconds(0.25);
  EXPECT_EQ(source.clip, "menu_levels") << "the level list plays its sound when shown";
  EXPECT_TRUE(source.IsClipPlaying());

  sound.TriggerClickSoundEffect(3);
  EXPECT_EQ(source.OneShotCount(), 1u) << "over whatever plays";
  EXPECT_TRUE(source.IsClipPlaying());
  sound.CoinSFX();
  EXPECT_EQ(source.OneShotCount(), 2u);
  sound.TriggerClickSoundEffect(7);
  EXPECT_EQ(source.OneShotCount(), 2u);
  EXPECT_TRUE(Logged("MMSoundHandler.clickClip: no slot 7 (list of 4); nothing played"));

  // The first launch turned sound on once; a player's "off" stays off on later visits.
  Store().SetInt("isSound", 0);
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("MainMenu"));
  EXPECT_EQ(Store().GetInt("isSound"), 0);
}

}  // namespace
}  // namespace outpost::test
