// The player's health watcher and death: the low-health refill offer, the failed screen and
// free-mode panel after a death, the display's frozen failed screen, and the team-battle
// respawn.
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "tests/game/level/PlayerFixture.h"

#include "tests/game/TeamMatchStandIn.h"

#include "game/level/PlayerHudWatcher.h"
#include "platform/fps/FpsPlayer.h"
#include "platform/fps/PainHud.h"
#include "platform/fps/PlayerEventHandler.h"

namespace outpost::test {
namespace {

class PlayerDeathTest : public PlayerLevelTest {
 protected:
  // A team-match spawner in the scene with a streak of 3 and its low-health announcement.
  TeamMatchStandIn& AddTeamSpawner() {
    TeamMatchStandIn::Register();
    Entity& e = Get("TeamSpawner");
    auto* match = e.AddComponent<TeamMatchStandIn>();
    match->streakPoints = 3;
    match->playerAudios.emplace_back(Get("TeamSpawner/lowHealth").GetComponent<AudioSource>());
    // Switched on last, when the streak and the announcement are already in place.
    e.SetActive(true);
    return *match;
  }
};

TEST_F(PlayerDeathTest, LowHealthShowsTheRefillOfferOnceAndFreezesTimeUntilAnswered) {
  Play(0);
  EXPECT_FLOAT_EQ(Fill("Canvas/healthBar"), 1.0f);
  // The offer opens below 25 health: 100 - 70 = 30 stays quiet, and the next hit, 30 - 10 = 20,
  // opens it.
  Hurt(70);  // 30 left: not low yet
  Frame();
  EXPECT_FLOAT_EQ(Fill("Canvas/healthBar"), 0.3f);
  EXPECT_FALSE(Active("Canvas/refill"));
  EXPECT_EQ(TimeScale(), 1.0f);

  Hurt(10);  // 20 left
  Frame();
  EXPECT_TRUE(Active("Canvas/refill"));
  // This flag marks the offer as used and blocks a second one. Other tests set it by hand to reach
  // a death without the offer.
  EXPECT_TRUE(Manager().isOnceScene);
  EXPECT_EQ(TimeScale(), 0.0f);
  EXPECT_FLOAT_EQ(Fill("Canvas/healthBar"), 0.2f);

  WatchRefillVideo();
  // 20 left plus 50 gives 70, so the hit of 60 further down leaves 10, low enough for an offer if
  // one were still to be had.
  EXPECT_FLOAT_EQ(Health().CurrentHealth, 70.0f) << "the video refills 50";
  EXPECT_FALSE(Active("Canvas/refill")) << "the offer closes itself";
  EXPECT_EQ(TimeScale(), 1.0f) << "the offer restores time";
  Frame();
  EXPECT_FLOAT_EQ(Fill("Canvas/healthBar"), 0.7f);

  Hurt(60);  // below 25 again: no second offer
  Frames(5);
  EXPECT_FALSE(Active("Canvas/refill"));
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_FALSE(Manager().isMissionFaiiled);
}

// A hit from 30 straight to 0 opens the refill offer in the frame of the death. Declined, the
// failed screen comes 1.5 s after time runs again; watched, the video brings the player back
// and nothing of the death is left pending.
TEST_F(PlayerDeathTest, AStraightDropToZeroOffersTheRefillAndTheFailedScreenWaitsForTime) {
  struct Case {
    int mode;
    // Free mode is in the table because the final death there opens a different panel from mode 0.
    bool watch;
  } cases[] = {{0, false}, {0, true}, {4, true}};
  for (const Case& c : cases) {
    const bool watch = c.watch;
    SCOPED_TRACE("mode " + std::to_string(c.mode) + (watch ? ", video watched" : ", offer declined"));
    SetUp();
    Play(c.mode);
    // Stopping at 30 keeps the health above the offer's limit, so the next hit crosses the limit
    // and kills in the same frame.
    Hurt(70);
    Frame();
    Hurt(30);  // 30 to 0 in one hit
    Frame();
    EXPECT_TRUE(Active("Canvas/refill"));
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_TRUE(Manager().isMissionFaiiled);
    EXPECT_FALSE(Active("Canvas/crosshair")) << "hidden at once";
    EXPECT_FLOAT_EQ(Fill("Canvas/healthBar"), 0.0f);

    Seconds(3);  // real time passes, game time does not
    EXPECT_FALSE(Active("Canvas/MissionFailed"));

    // The test closes the panel and restores time itself. From then on 1.4 s and 1.55 s bracket
    // the failed screen at 1.5 s, and 2.05 s is just past the freeze at 2 s.
    if (!watch) {
      Get("Canvas/refill").SetActive(false);  // "no thanks": the panel goes, time runs again
      engine->GetTime().timeScale = 1;
      Seconds(1.4);
      EXPECT_FALSE(Active("Canvas/MissionFailed"));
      Seconds(0.15);
      EXPECT_TRUE(Active("Canvas/MissionFailed"));
      Seconds(0.5);
      EXPECT_EQ(TimeScale(), 0.0f) << "the display stops time 2 s after death";
      TearDown();
      continue;
    }

    WatchRefillVideo();  // the answer sets time running again
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Health().CurrentHealth, 50.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(Fill("Canvas/healthBar"), 0.0f) << "an empty bar stays empty without a respawn";
    EXPECT_FALSE(Manager().isMissionFaiiled) << "the player is back";
    EXPECT_TRUE(Active("Canvas/crosshair"));
    // Five seconds covers both the 1.5 s and the 2 s step, so a call left over from the first
    // death would show up here.
    Seconds(5);
    EXPECT_FALSE(Active("Canvas/MissionFailed")) << "the refill cancelled the failed screen";
    EXPECT_FALSE(Active("Canvas/FreeMode"));
    EXPECT_EQ(TimeScale(), 1.0f) << "nor does the display stop time";
    EXPECT_FALSE(Source("SoundManager").clip == "failed") << "no failed music";

    // Exactly the 50 that the video gave back, so health is 0 again.
    Hurt(50);  // the offer is spent: this death is the last
    Frame();
    EXPECT_FALSE(Active("Canvas/refill"));
    EXPECT_TRUE(Manager().isMissionFaiiled);
    Seconds(1.55);
    EXPECT_TRUE(Active(c.mode == 4 ? "Canvas/FreeMode" : "Canvas/MissionFailed"));
    Seconds(0.5);
    EXPECT_EQ(TimeScale(), 0.0f);
    TearDown();
  }
  SetUp();
}

// Death with the refill offer already spent, by mode: what opens at 1.5 s, and the display's
// failed screen and frozen time at 2 s.
TEST_F(PlayerDeathTest, DeathOpensTheResultAfterOneAndAHalfSecondsAndStopsTimeAtTwo) {
  struct Case {
    int mode;
    const char* opensAt15;
    bool failedHiddenAt15;
  } cases[] = {{0, "Canvas/MissionFailed", false}, {2, "Canvas/MissionFailed", false}, {4, "Canvas/FreeMode", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    SetUp();
    Play(c.mode);
    // With the offer marked as used, the hit of 100 leads straight to the death sequence and time
    // keeps running until the 2 s freeze.
    Manager().isOnceScene = true;  // the offer was taken earlier in the level
    // Started so that the change is visible: the same source still holds "bg" at 1.4 s and
    // "failed" at 1.55 s.
    GamePlaySoundHandler::Instance.Last(*engine)->TriggerBGSoundEffect(0);  // the background loop
    Hurt(100);
    Frame();
    EXPECT_FALSE(Active("Canvas/crosshair"));
    EXPECT_FALSE(Active("Canvas/refill"));
    EXPECT_EQ(Label("Canvas/health"), "0");

    Seconds(1.4);
    EXPECT_FALSE(Active(c.opensAt15));
    EXPECT_TRUE(Source("SoundManager").mute == false && Source("SoundManager").clip == "bg");
    Seconds(0.15);
    EXPECT_TRUE(Active(c.opensAt15));
    // In modes 0 and 2 this is the panel just checked; in mode 4 it must stay closed behind free
    // mode's own panel.
    EXPECT_EQ(Active("Canvas/MissionFailed"), !c.failedHiddenAt15);
    EXPECT_TRUE(Source("Ambience").mute) << "every other sound is muted";
    AudioSource& music = Source("SoundManager");
    EXPECT_FALSE(music.mute);
    EXPECT_EQ(music.clip, "failed");
    EXPECT_TRUE(music.IsClipPlaying());
    EXPECT_FALSE(Get("Player").GetComponent<PainHud>()->drawEnabled) << "the pain flash is switched off";
    // The result opens while time still runs; the freeze is a separate, later step.
    EXPECT_EQ(TimeScale(), 1.0f);

    Seconds(0.5);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_EQ(Active("Canvas/MissionFailed"), !c.failedHiddenAt15)
        << "the display shows the failed screen too, except under free mode's own panel";
    Seconds(5);  // one death, one failed-screen call: nothing piles up while frozen
    // Closing the screen and restoring time imitates a resumed game. Three more seconds of game
    // time would let any repeated call fire.
    Get("Canvas/MissionFailed").SetActive(false);
    engine->GetTime().timeScale = 1;
    Seconds(3);
    EXPECT_EQ(TimeScale(), 1.0f) << "a resumed game is not frozen again by the same death";
    EXPECT_FALSE(Active("Canvas/MissionFailed"));
    TearDown();
  }
  SetUp();
}

// Follows one full cycle: death, marker, death camera after 2 s, respawn after 4 s, and then a
// second death to show that the cycle starts afresh.
TEST_F(PlayerDeathTest, TeamBattleDeathScoresForTheEnemyAndRespawnsWithAFullBar) {
  Play(1);
  TeamMatchStandIn& tdm = AddTeamSpawner();
  Get("Player").GetComponent<FpsPlayer>()->Teleport({3, 0, 4});
  // The marker is expected at this spot, so the wait lets the new position be sampled before the
  // player dies.
  Seconds(1.1);  // a position sample
  Hurt(80);
  Frame();
  EXPECT_FALSE(Active("Canvas/refill")) << "no refill offer in team battle";
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_TRUE(Source("TeamSpawner/lowHealth").IsClipPlaying()) << "the low-health announcement";
  // A clip restarted each frame would stay near zero; after half a second it must have played on
  // past 0.4 s.
  Seconds(0.5);
  EXPECT_GT(Source("TeamSpawner/lowHealth").Time(), 0.4f) << "once per drop, not started again every frame";

  Hurt(20);
  Frame();
  // These effects all come in the frame of the death: the player is hidden, the enemy scores, the
  // death is stored and the streak drops from 3 to 0.
  EXPECT_FALSE(Active("Player"));
  EXPECT_EQ(engine->Get<TeamCounters>().enemyPoints, 1);
  EXPECT_EQ(Store().GetInt("TotalDeath"), 1);
  EXPECT_EQ(tdm.streakPoints, 0);
  std::vector<Entity*> markers;
  // The marker is created during play, so it is found by name among the scene's roots. Exactly one
  // is allowed per death.
  for (auto& root : engine->Scenes().ActiveScene()->Roots())
    if (root->Name() == "Marker") markers.push_back(root.get());
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_NEAR(markers[0]->Position().x, 3, 0.01);
  EXPECT_NEAR(markers[0]->Position().z, 4, 0.01);
  // The Ref turns false once the entity is destroyed, so the test can ask about it later without
  // touching the raw pointer.
  Ref<Entity> marker(markers[0]);

  Seconds(2.05);
  EXPECT_FALSE(marker) << "the marker goes after 2 s";
  EXPECT_TRUE(Active("DeathCamera"));
  EXPECT_FALSE(Active("Canvas/crosshair"));
  EXPECT_FALSE(Active("Player"));

  Seconds(2);
  EXPECT_FALSE(Active("DeathCamera"));
  EXPECT_TRUE(Active("Player"));
  EXPECT_TRUE(Active("Canvas/crosshair"));
  EXPECT_FLOAT_EQ(Health().CurrentHealth, 100.0f);
  EXPECT_FLOAT_EQ(Fill("Canvas/healthBar"), 1.0f);
  const Vec3 at = Get("Player").Position();
  // The respawn points differ in the sign of x, and either one is accepted, so the test does not
  // depend on which is picked.
  EXPECT_NEAR(std::abs(at.x), 10, 0.01) << "at one of the respawn points";
  EXPECT_NEAR(at.z, 5, 0.01);
  EXPECT_FALSE(Manager().isMissionFaiiled);
  EXPECT_FALSE(Active("Canvas/MissionFailed"));
  EXPECT_EQ(TimeScale(), 1.0f);

  Frames(3);
  Hurt(100);  // every death repeats the cycle
  Frame();
  EXPECT_EQ(Store().GetInt("TotalDeath"), 2);
  EXPECT_EQ(engine->Get<TeamCounters>().enemyPoints, 2);
  // Long enough for the whole four-second cycle. The count must still be 2 afterwards, so the
  // death is not counted again on the way.
  Seconds(4.1);
  EXPECT_TRUE(Active("Player"));
  EXPECT_EQ(Store().GetInt("TotalDeath"), 2);
}

TEST_F(PlayerDeathTest, TeamBattleWithoutRespawnPointsBringsThePlayerBackWhereItFell) {
  Play(1);
  AddTeamSpawner();
  // An empty list must not stop the respawn: it is logged once and the player returns to where it
  // died, x = 2 and z = -3 here.
  Get("Respawn").GetComponent<PlayerDeath>()->playerPosition.clear();
  Get("Player").GetComponent<FpsPlayer>()->Teleport({2, 0, -3});
  Frames(2);
  Hurt(100);
  Seconds(4.2);
  EXPECT_TRUE(Active("Player"));
  EXPECT_FLOAT_EQ(Health().CurrentHealth, 100.0f);
  EXPECT_NEAR(Get("Player").Position().x, 2, 0.1);
  EXPECT_EQ(LoggedCount("PlayerDeath.playerPosition: 0 entries"), 1);
}

TEST_F(PlayerDeathTest, TeamBattleWithoutADeathSequenceCountsNoDeathEveryFrame) {
  Play(1);
  AddTeamSpawner();
  // The PlayerDeath component sits on this object. Without it nothing brings the player back, so
  // the watcher sees a dead player for a whole second of frames and must still report it only
  // once.
  engine->Objects().Destroy(&Get("Respawn"));
  Frame();
  Hurt(100);
  Seconds(1);
  EXPECT_EQ(Store().GetInt("TotalDeath"), 0);
  EXPECT_EQ(LoggedCount("PlayerManager: no live PlayerDeath in team battle"), 1);
}

TEST_F(PlayerDeathTest, AnEarthquakeShakesTheCameraEveryFrameWhileItLasts) {
  Play(0);
  int shakes = 0;
  auto* events = Get("Player").GetComponent<PlayerEventHandler>();
  events->OnGroundStomp.Subscribe(nullptr, [&](float strength) {
    EXPECT_EQ(strength, 1.0f);
    ++shakes;
  });
  // The flag alone drives the shaking: ten frames with it on give ten stomps, and ten frames with
  // it off add none.
  Manager().temp = true;
  Frames(10);
  Manager().temp = false;
  Frames(10);
  EXPECT_EQ(shakes, 10);
}

TEST_F(PlayerDeathTest, APlayerWithoutADamageHandlerIsReportedOnce) {
  Play(0);
  engine->Objects().Destroy(Get("Player").GetComponent<PlayerDamageHandler>());
  Frames(10);
  // Two components look for the damage handler on their own, and each reports its absence once
  // over the ten frames. The bar keeps its full fill.
  EXPECT_EQ(LoggedCount("PlayerManager.damageHandler: no PlayerDamageHandler on Player"), 1);
  EXPECT_EQ(LoggedCount("PlayerHudWatcher on Player: no PlayerDamageHandler"), 1);
  EXPECT_FLOAT_EQ(Fill("Canvas/healthBar"), 1.0f);
}

}  // namespace
}  // namespace outpost::test
