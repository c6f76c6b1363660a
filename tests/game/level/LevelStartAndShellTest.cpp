// The level bootstrap and the in-level control shell, driven through the level's controls.
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "tests/game/level/LevelFixture.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/fps/Bullet.h"
#include "platform/ui/Slider.h"

namespace outpost::test {
namespace {

using LevelStart = LevelTest;
using LevelShell = LevelTest;

TEST_F(LevelStart, TheLevelAppearsHalfASecondAfterTheSceneOpens) {
  Play(0, 2);
  EXPECT_TRUE(Active("Canvas/fadeOut"));
  EXPECT_FALSE(Active("LevelPlacementManager"));
  EXPECT_FALSE(Active("Canvas/startHint")) << "hidden at every start";
  // The two waits bracket the half second: about 0.4 s in, the crosshair is still hidden, and
  // about 0.6 s in, the level is up.
  Seconds(0.4);
  EXPECT_FALSE(Active("Canvas/crosshair"));
  Seconds(0.2);
  EXPECT_FALSE(Active("Canvas/fadeOut"));
  EXPECT_TRUE(Active("Canvas/crosshair"));
  EXPECT_TRUE(Active("LevelPlacementManager"));
  EXPECT_TRUE(Active("SinglePlayerSet"));
  EXPECT_FALSE(Active("TeamSet"));
  EXPECT_TRUE(Active("LevelPlacementManager/Level2")) << "the layout of the selected level";
  EXPECT_FALSE(Active("LevelPlacementManager/Level1"));
  EXPECT_EQ(Label("Canvas/levelText"), "Level: 2");
  // For level 2 the sum is 0 or 1, plus 1, plus 3, hence 4 or 5. The drawn total is read back so
  // that the counter label can be compared with the same draw.
  const int total = Lpm().totalEnemies;
  EXPECT_TRUE(total == 4 || total == 5) << total;  // random [0, 2) + 2 / 2 + 3
  EXPECT_EQ(Label("Canvas/killCounter"), "0 / " + std::to_string(total));
}

TEST_F(LevelStart, ModesHideWhatTheyDoNotUse) {
  // A different weapon is stored first, so the 10 read below can only come from the level's start.
  Store().SetInt("EW", 4);
  Play(2, 1);
  EXPECT_EQ(Store().GetInt("EW"), 10) << "melee levels give the knife";
  // Calling SetUp again writes the scene anew and starts a new engine, so the next mode does not
  // begin in the level just played.
  SetUp();
  PlayStarted(4, 1);
  EXPECT_FALSE(Active("Canvas/levelText")) << "free mode has no level caption";
  EXPECT_TRUE(Active("Canvas/grenades"));
  EXPECT_EQ(Label("Canvas/killCounter"), "0") << "free mode shows the bare kill count";
  SetUp();
  // Play stops after the first frame, which shows that grenades and explosives are already hidden
  // before the half-second start has run.
  Play(3, 1);
  EXPECT_FALSE(Active("Canvas/grenades"));
  EXPECT_FALSE(Active("Explosives"));
  Seconds(0.6);
  EXPECT_TRUE(Active("Canvas/loadingMulti")) << "a team match waits behind its loading screen";
  EXPECT_FALSE(Active("TeamSet"));
  // This brings the match to about 32.6 s, when the loading screen must have given way to the
  // countdown and the team set. The next wait ends at about 37.1 s, with the countdown over.
  Seconds(32);
  EXPECT_FALSE(Active("Canvas/loadingMulti"));
  EXPECT_TRUE(Active("Canvas/countdown"));
  EXPECT_TRUE(Active("TeamSet"));
  EXPECT_FALSE(Active("LevelPlacementManager"));
  Seconds(4.5);
  EXPECT_FALSE(Active("Canvas/countdown"));
  EXPECT_TRUE(Logged("no EnemySpawnerTDM in the level")) << "the scene has no team-match spawner to start";
}

// For match types 0 to 2 the mode decides: 2 in modes 0 and 4, 0.5 in modes 1, 2 and 3. Match type
// 7 lies outside that range and gives 10, although its mode is 0.
TEST_F(LevelStart, PlayerBulletsTakeTheirDamageByModeAndMatchType) {
  struct Case {
    int mode, tdm;
    float damage;
  } cases[] = {{0, 0, 2}, {0, 2, 2}, {4, 1, 2}, {1, 0, 0.5f}, {2, 1, 0.5f}, {3, 2, 0.5f}, {0, 7, 10}};
  for (const Case& c : cases) {
    // Every case gets its own engine. The TearDown at the end of the loop closes it, and the SetUp
    // after the loop leaves a live fixture for the framework's own TearDown.
    SetUp();
    Play(c.mode, 1, 1, c.tdm);
    Entity* weapon = engine->Objects().CreateEntity("Weapon");
    auto* bullet = weapon->AddComponent<Bullet>();
    // The damage is read after a frame has run, not straight after AddComponent.
    Frame();
    EXPECT_FLOAT_EQ(bullet->Damage, c.damage) << "mode " << c.mode << " match type " << c.tdm;
    // The table is the damage of every hit: a bullet goes back to its default after each
    // one, so the default is the table's value too.
    EXPECT_FLOAT_EQ(bullet->DefaultDamage, c.damage) << "mode " << c.mode << " match type " << c.tdm;
    TearDown();
  }
  SetUp();
}

TEST_F(LevelStart, TeamDeathmatchSettingsByMatchType) {
  auto s = StartGame::MatchSettingsFor(1);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->target, 110);
  EXPECT_EQ(s->totalTime, 23);
  // The same length in seconds: 23 minutes times 60 is 1380.
  EXPECT_FLOAT_EQ(s->gameTime, 1380);
  EXPECT_EQ(StartGame::MatchSettingsFor(2)->target, 120);
  EXPECT_FALSE(StartGame::MatchSettingsFor(3)) << "other match types keep the spawner's values";
}

TEST_F(LevelShell, ALevelBeginsInAutoFireAndTheButtonSwitchesToTapFire) {
  // Stored as off beforehand, so the 1 below proves that the level's start overwrites the player's
  // last mode.
  Store().SetInt("isAutoFire", 0);
  PlayStarted(0, 1);
  EXPECT_EQ(Store().GetInt("isAutoFire"), 1);
  EXPECT_TRUE(Shell().isAutoFiring);
  EXPECT_TRUE(Active("Canvas/fireMode/on"));
  EXPECT_EQ(Sprite("Canvas/fireMode"), "toggle_on");

  // The Temp pair changes only isAutoFiring. The fire mode button changes the stored mode as well,
  // and TempAutoFireOn consults that stored mode before it turns firing back on.
  Shell().TempAutoFireOff();
  EXPECT_FALSE(Shell().isAutoFiring);
  EXPECT_TRUE(Active("Canvas/fireMode/on")) << "a suspension leaves the indicator";
  Shell().TempAutoFireOn();
  EXPECT_TRUE(Shell().isAutoFiring);

  Click("Canvas/fireMode");
  EXPECT_EQ(Store().GetInt("isAutoFire"), 0);
  EXPECT_FALSE(Shell().isAutoFiring);
  EXPECT_TRUE(Active("Canvas/btnFire1"));
  EXPECT_TRUE(Active("Canvas/btnFire2"));
  EXPECT_TRUE(Active("Canvas/fireMode/off"));
  EXPECT_FALSE(Active("Canvas/fireMode/on"));
  EXPECT_EQ(Sprite("Canvas/fireMode"), "toggle_off");
  Shell().TempAutoFireOn();
  EXPECT_FALSE(Shell().isAutoFiring) << "restored only while the stored mode is auto";
}

// A click turns a stored 0 into 1 and anything else into 0, so 1 goes to 0, back to 1, and 5 goes
// to 0. The effects source is muted exactly when the click leaves 0.
TEST_F(LevelShell, SoundAndSensitivityControlsWriteTheStore) {
  Store().SetInt("isSound", 1);
  PlayStarted(0, 1);
  auto* effects = Get("LevelManager").GetComponent<AudioSource>();
  EXPECT_EQ(Sprite("Canvas/sound"), "toggle_on");
  Click("Canvas/sound");
  EXPECT_EQ(Store().GetInt("isSound"), 0);
  EXPECT_EQ(Sprite("Canvas/sound"), "toggle_off");
  EXPECT_TRUE(effects->mute);
  Click("Canvas/sound");
  EXPECT_EQ(Store().GetInt("isSound"), 1);
  EXPECT_FALSE(effects->mute);
  Store().SetInt("isSound", 5);
  Click("Canvas/sound");
  EXPECT_EQ(Store().GetInt("isSound"), 0) << "any other stored value toggles to 0";

  Get("Canvas/sensitivity").GetComponent<Slider>()->SetValue(0.7f);
  EXPECT_FLOAT_EQ(Store().GetFloat("isSensivity"), 0.7f);
}

TEST_F(LevelShell, PauseFreezesTimeAndResumeWaitsThreeSecondsOfGameTime) {
  PlayStarted(0, 1);
  const float timerBefore = Lpm().secondsCount;
  Click("Canvas/pause");
  EXPECT_TRUE(Active("Canvas/PauseMenu"));
  EXPECT_FLOAT_EQ(engine->GetTime().timeScale, 0);
  EXPECT_FLOAT_EQ(AudioListener::Volume(*engine), 0);
  // The time scale is 0 here, so a level timer running on unscaled time would be five seconds
  // ahead at the next check.
  Seconds(5);
  EXPECT_FLOAT_EQ(Lpm().secondsCount, timerBefore) << "the level timer stops while paused";

  // Time scale and volume come back at once, while the menu stays up for the wait. The wait counts
  // game time, so it could not end if the scale were still 0. The checks at 2.9 s and 3.1 s
  // bracket its three seconds.
  Click("Canvas/PauseMenu/resume");
  EXPECT_FLOAT_EQ(engine->GetTime().timeScale, 1);
  EXPECT_FLOAT_EQ(AudioListener::Volume(*engine), 1);
  EXPECT_TRUE(Active("Canvas/PauseMenu/slider2"));
  Seconds(2.9);
  EXPECT_TRUE(Active("Canvas/PauseMenu"));
  Seconds(0.2);
  EXPECT_FALSE(Active("Canvas/PauseMenu"));
}

TEST_F(LevelShell, ASecondHeadshotInsideTheLogoTimeIsNotCounted) {
  PlayStarted(0, 1);
  auto* source = Get("LevelManager").GetComponent<AudioSource>();
  Shell().Headshot();
  EXPECT_TRUE(Active("Canvas/headshotLogo"));
  EXPECT_EQ(Store().GetInt("Headshot"), 1);
  const size_t sounds = source->OneShotCount();
  Seconds(0.5);
  Shell().Headshot();
  EXPECT_EQ(Store().GetInt("Headshot"), 1);
  EXPECT_EQ(source->OneShotCount(), sounds) << "no second sound";
  // This is 0.85 s after the first headshot. Had the ignored one at 0.5 s restarted the logo, it
  // would stay up until 1.3 s and this check would fail.
  Seconds(0.35);
  EXPECT_FALSE(Active("Canvas/headshotLogo")) << "the logo hides 0.8 s after the first";
  Shell().Headshot();
  EXPECT_EQ(Store().GetInt("Headshot"), 2);
}

TEST_F(LevelShell, NextLevelRaisesTheLevelAndReloadsTheScene) {
  PlayStarted(0, 2, 2);
  // Setting the count to zero wins the level without any shooting; the level's own end sequence
  // then runs during the wait below.
  Lpm().remainingEnemy = 0;
  Seconds(1.1 + 2 + 4.1);  // the sequence, the victory voice, the dance
  ASSERT_TRUE(Active("Canvas/gunPanel")) << "level 2 offers the free gun";
  Click("Canvas/gunPanel/ignore");
  ASSERT_TRUE(Active("Canvas/MissionComplete"));
  Click("Canvas/MissionComplete/next");
  EXPECT_EQ(Holder().selectedLevelID, 3);
  EXPECT_TRUE(Active("Canvas/loadingScreen"));
  // The shell belongs to the scene about to be replaced, so the test keeps its own shared pointer
  // to the load and can still read done afterwards. The 30-frame cap turns a load that never
  // finishes into a failure instead of a hang.
  std::shared_ptr<SceneLoad> load = Shell().asyncLoadLevel;
  ASSERT_TRUE(load);
  for (int i = 0; i < 30 && !load->done; ++i) Frame();
  ASSERT_TRUE(load->done);
  Seconds(0.6);
  ASSERT_EQ(engine->Scenes().ActiveScene()->Name(), "level_shell");
  EXPECT_EQ(Label("Canvas/levelText"), "Level: 3");
  EXPECT_TRUE(Active("LevelPlacementManager/Level3"));
  EXPECT_EQ(Holder().selectedEnvID, 2) << "the same environment";
}

// What the loading bar shows after each frame's sequences, before the scene switch that
// ends the frame removes it.
struct BarWatch : EngineSystem {
  // The reference tests false once the image is gone with its scene, which lets AfterUpdate go on
  // running across the switch.
  Ref<Image> bar;
  // The peak is kept because the bar itself can no longer be read once the load is done.
  float highest = 0;
  void AfterUpdate(Engine&) override {
    if (bar) highest = std::max(highest, bar->fillAmount);
  }
};

TEST_F(LevelShell, LoadingBarIsFullWhenTheLoadReportsReady) {
  PlayStarted(0, 1);
  BarWatch watch;
  watch.bar.Reset(Get("Canvas/loadingScreen/bar").GetComponent<Image>());
  // Added before the restart is clicked, so the watch sees the bar from the first frame of the
  // load.
  engine->AddSystem(&watch);
  Click("Canvas/pause");
  Click("Canvas/PauseMenu/restart");
  EXPECT_TRUE(Active("Canvas/loadingScreen"));
  std::shared_ptr<SceneLoad> load = Shell().asyncLoadLevel;
  ASSERT_TRUE(load);
  for (int i = 0; i < 30 && !load->done; ++i) Frame();
  engine->RemoveSystem(&watch);
  EXPECT_TRUE(load->done);
  EXPECT_FLOAT_EQ(watch.highest, 1.0f);
  Seconds(0.6);
  EXPECT_FLOAT_EQ(engine->GetTime().timeScale, 1) << "a restart from the pause menu plays again";
}

TEST_F(LevelShell, HomeGivesTheMenuAFreshSelection) {
  // A leftover score, set before the level starts, so that the zero after the click on home shows
  // the counters being cleared right away and not with the later scene switch.
  engine->Get<TeamCounters>().playerPoints = 4;
  PlayStarted(0, 3, 2);
  // Keeps hold of the level's own holder. After the switch this reference must be empty, which
  // tells a replaced holder from one that was merely reset to zeros.
  Ref<UserStatsHolder> levelHolder(UserStatsHolder::Instance.Last(*engine));
  ASSERT_TRUE(levelHolder);
  Click("Canvas/pause");
  Click("Canvas/PauseMenu/home");
  EXPECT_EQ(engine->Get<TeamCounters>().playerPoints, 0);
  // Home also waits three seconds: at 2.9 s the level is still the active scene, and at 3.1 s the
  // menu is.
  Seconds(2.9);
  EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "level_shell");
  Seconds(0.2);
  ASSERT_EQ(engine->Scenes().ActiveScene()->Name(), "MainMenu");
  ASSERT_TRUE(UserStatsHolder::Instance.IsLive(*engine));
  EXPECT_FALSE(levelHolder) << "the level's selection is gone";
  EXPECT_EQ(UserStatsHolder::Instance.Last(*engine)->GetEntity()->OwnerScene(), &engine->Scenes().PersistentScene())
      << "the menu's own holder took over";
  EXPECT_EQ(Holder().modeID, 0);
  EXPECT_EQ(Holder().selectedEnvID, 0);
  EXPECT_EQ(Holder().selectedLevelID, 0);
  // Exactly one holder may remain; a second would mean the level's selection had survived beside
  // the menu's.
  EXPECT_EQ(engine->Objects().FindComponents<UserStatsHolder>(true).size(), 1u);
}

}  // namespace
}  // namespace outpost::test
