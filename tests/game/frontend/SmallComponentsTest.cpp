// The menu's small helpers: the campaign button's pictures, the environment marker, the
// level content switch and the menu sound handler's slots.
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "tests/game/frontend/FrontEndFixture.h"

#include "game/frontend/BtnCampaignAnimationController.h"
#include "game/frontend/GameDataEnablerScript.h"
#include "platform/audio/AudioSource.h"

namespace outpost::test {
namespace {

using SmallComponents = FrontEndTest;

TEST_F(SmallComponents, CampaignButtonPicturesFlipBackAndForth) {
  OpenMenuFresh();
  auto* c = Get("OnPlayGame").GetComponent<BtnCampaignAnimationController>();
  ASSERT_NE(c, nullptr);
  c->UpperImages();
  EXPECT_EQ(Sprite("OnPlayGame"), "play_a") << "a picture that is not the first becomes the first";
  c->UpperImages();
  EXPECT_EQ(Sprite("OnPlayGame"), "play_b");
  c->UpperImages();
  EXPECT_EQ(Sprite("OnPlayGame"), "play_a");
  c->LowerImages();
  EXPECT_EQ(Sprite("OnPlayGame/glow"), "play_glow_b");

  c->images.resize(2);
  c->LowerImages();
  EXPECT_EQ(Sprite("OnPlayGame/glow"), "play_glow_b");
  EXPECT_TRUE(Logged("BtnCampaignAnimationController.images: needs 4 pictures, has 2"));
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
