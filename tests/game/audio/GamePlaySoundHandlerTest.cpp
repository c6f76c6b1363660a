// The level's sound handler and the explosion shouts, in the player test level: the planting
// loop, the jingles, the mute switch, short clip lists, and the mission complete screen's
// jingle and coin ticks through the handler.
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "tests/game/level/PlayerFixture.h"

#include "game/audio/ExplosionVoiceOver.h"

namespace outpost::test {
namespace {

// Runs the handler inside the loaded player level. Each test calls Play(0) before anything else,
// because the handler and its audio sources belong to that level.
class GamePlaySoundHandlerTest : public PlayerLevelTest {
 protected:
  // Fetches the handler through its class-wide instance for the current engine, the same way other
  // game code can reach it, so Play must have run first.
  GamePlaySoundHandler& Handler() { return *GamePlaySoundHandler::Instance.Last(*engine); }
};

TEST_F(GamePlaySoundHandlerTest, IsTheClassWideInstanceWithItsOwnSourceAsMain) {
  Play(0);
  ASSERT_TRUE(GamePlaySoundHandler::Instance.IsLive(*engine));
  EXPECT_EQ(Handler().GetEntity()->Tag(), "GP_SoundManager");
  EXPECT_EQ(Handler().MainSource(), &Source("SoundManager"));
  EXPECT_EQ(Handler().EffectSource(), &Source("SoundManager/effects"));
}

// Planting uses the effects source's own clip with looping on, not a one-shot. A second start
// therefore cannot stack another sound that a single stop would leave running.
TEST_F(GamePlaySoundHandlerTest, TwoPlantingStartsKeepOneLoopAndOneStopSilencesIt) {
  Play(0);
  AudioSource& effects = Source("SoundManager/effects");
  Handler().PlayPlantingSound();
  Seconds(0.5);
  Handler().PlayPlantingSound();
  EXPECT_TRUE(effects.IsClipPlaying());
  EXPECT_EQ(effects.clip, "planting");
  EXPECT_TRUE(effects.loop);
  EXPECT_EQ(effects.OneShotCount(), 0u) << "the loop is the source's one clip, never layered";
  Seconds(5);  // well past the 2 s clip: it loops
  EXPECT_TRUE(effects.IsClipPlaying());

  // Stopping must clear the loop flag as well as the sound. The later check, a second on, shows
  // that nothing restarts it.
  Handler().StopPlantingSound();
  EXPECT_FALSE(effects.IsPlaying());
  EXPECT_FALSE(effects.loop);
  Seconds(1);
  EXPECT_FALSE(effects.IsPlaying());
}

// Slot 0 is the background and leaves the source looping; slot 1 is a jingle and turns looping
// off, so its 3 s clip has ended by 3.2 s.
TEST_F(GamePlaySoundHandlerTest, JinglesPlayOnceAndTheBackgroundKeepsItsLooping) {
  Play(0);
  AudioSource& music = Source("SoundManager");
  ASSERT_TRUE(music.loop) << "configured looping";
  Handler().TriggerBGSoundEffect(0);
  EXPECT_EQ(music.clip, "bg");
  EXPECT_TRUE(music.loop);
  Handler().TriggerBGSoundEffect(1);
  EXPECT_EQ(music.clip, "complete");
  EXPECT_FALSE(music.loop);
  Seconds(3.2);
  EXPECT_FALSE(music.IsClipPlaying()) << "the 3 s jingle ends";

  // The failure jingle must be heard even when the main source was muted, so the trigger lifts the
  // mute before playing.
  music.SetMute(true);
  Handler().TriggerMissionFailedSoundEffect();
  EXPECT_FALSE(music.mute);
  EXPECT_EQ(music.clip, "failed");
  EXPECT_TRUE(music.IsClipPlaying());
}

TEST_F(GamePlaySoundHandlerTest, OneShotsGoToTheirSources) {
  Play(0);
  AudioSource& music = Source("SoundManager");
  AudioSource& effects = Source("SoundManager/effects");
  Handler().TriggerDeathSoundEffect();
  Handler().TriggerDeathSoundEffect2();
  Handler().PlayExplosionEffect();
  Handler().PlayRandomCoinEffect();
  EXPECT_EQ(effects.OneShotCount(), 4u);
  Handler().TriggerThrowEffectGrenade();
  EXPECT_EQ(music.OneShotCount(), 1u);
  // Footsteps add no one-shot to either source: the sum stays at the 4 effects and 1 throw counted
  // above.
  Handler().TriggerFootSepsSFX();
  EXPECT_EQ(music.OneShotCount() + effects.OneShotCount(), 5u);
}

TEST_F(GamePlaySoundHandlerTest, TheMuteSwitchCoversSourcesShownLater) {
  Play(0);
  // An inactive entity's source is easily missed by a search for active ones, so this checks that
  // the switch reaches it too.
  Entity& shout = Get("Canvas/shout");  // inactive when the switch runs
  Handler().SetAllAudioSourceOp(true);
  EXPECT_TRUE(Source("Ambience").mute);
  EXPECT_TRUE(Source("SoundManager").mute);
  EXPECT_TRUE(Source("LevelManager").mute);
  shout.SetActive(true);
  Frame();
  EXPECT_TRUE(shout.GetComponent<AudioSource>()->mute) << "a source shown later is silent too";
  EXPECT_TRUE(shout.GetComponent<AudioSource>()->IsPlaying()) << "muted, not stopped";

  // The level's sound button goes through the same switch.
  Store().SetInt("isSound", 0);
  // With "isSound" at 0 the press turns sound on, which must also unmute the shout that was
  // inactive when the mute was set.
  LevelManagerScript::instance.Last(*engine)->OnBtnSound();
  EXPECT_FALSE(Source("Ambience").mute);
  EXPECT_FALSE(shout.GetComponent<AudioSource>()->mute);
}

TEST_F(GamePlaySoundHandlerTest, ShortClipListsAreReportedOnceAndPlayNothing) {
  Play(0);
  Handler().BGSoundsEffect = {"bg"};
  Handler().deathClip.clear();
  AudioSource& music = Source("SoundManager");
  // Silences whatever the level started, so that a source found playing after the loop could only
  // come from the bad calls.
  music.Stop();
  // Each bad call is made three times, yet a given list and slot may be logged once. Slots 2 and
  // -1 of the same list count as separate reports.
  for (int i = 0; i < 3; ++i) {
    Handler().TriggerBGSoundEffect(2);
    Handler().TriggerMissionFailedSoundEffect();
    Handler().TriggerDeathSoundEffect2();
    Handler().TriggerBGSoundEffect(-1);
  }
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_EQ(Source("SoundManager/effects").OneShotCount(), 0u);
  EXPECT_EQ(LoggedCount("GamePlaySoundHandler.BGSoundsEffect: no slot 2 (list of 1)"), 1);
  EXPECT_EQ(LoggedCount("GamePlaySoundHandler.BGSoundsEffect: no slot -1 (list of 1)"), 1);
  EXPECT_EQ(LoggedCount("GamePlaySoundHandler.deathClip: no slot 1 (list of 0)"), 1);
}

TEST_F(GamePlaySoundHandlerTest, TheMissionCompleteScreenPlaysItsJingleAndACoinPerCashStep) {
  Play(0);
  Get("Canvas/MissionComplete").SetActive(true);
  AudioSource& music = Source("SoundManager");
  EXPECT_EQ(music.clip, "complete");
  EXPECT_FLOAT_EQ(music.volume, 0.6f);
  EXPECT_FALSE(music.loop);
  EXPECT_TRUE(music.IsClipPlaying());
  AudioSource& effects = Source("SoundManager/effects");
  // 1500 in steps of 500: three coins 0.05 s apart (real time, so also on a paused game).
  engine->GetTime().timeScale = 0;
  // Holds the highest count seen, so a count that falls again as coin sounds finish does not hide
  // one. With game time stopped, 1500 / 500 gives three.
  size_t coins = 0;
  for (int i = 0; i < 20; ++i) {
    Frame();
    coins = std::max(coins, effects.OneShotCount());
  }
  EXPECT_EQ(Label("Canvas/MissionComplete/cash"), "1500");
  EXPECT_EQ(coins, 3u);
}

TEST_F(GamePlaySoundHandlerTest, AnExplosionShoutsOneOfItsLinesWhenItAppears) {
  Play(0);
  Entity& shout = Get("Canvas/shout");
  shout.SetActive(true);
  Frame();
  EXPECT_EQ(shout.GetComponent<AudioSource>()->OneShotCount(), 1u);

  // Cleared on the original before copying, so both copies start with an empty list. Two of them
  // appear but one message is expected, which means the report is shared, not made per copy.
  shout.GetComponent<ExplosionVoiceOver>()->VoiceOvers.clear();
  Entity* again = engine->Objects().Spawn(shout, {0, 0, 0}, Quat::Identity());
  Entity* third = engine->Objects().Spawn(shout, {0, 0, 0}, Quat::Identity());
  Frame();
  EXPECT_EQ(again->GetComponent<AudioSource>()->OneShotCount(), 0u);
  EXPECT_EQ(third->GetComponent<AudioSource>()->OneShotCount(), 0u);
  EXPECT_EQ(LoggedCount("VoiceOvers is empty; no shout"), 1);
}

}  // namespace
}  // namespace outpost::test
