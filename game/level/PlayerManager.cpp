/*
 * Polls the player's health and turns its thresholds into single reactions. OnUpdate fills the
 * bar, then calls LowHealth below 25 and Death at 0 or less, so one fatal hit can run both in the
 * same frame. Outside team battle Death schedules ShowMissionFailedScreen and raises
 * isMissionFaiiled; while that call is pending, health above 0 leads to BackFromDeath, which
 * cancels it. In team battle Death hands over to PlayerDeath and leaves the flag down.
 */
#include "game/level/PlayerManager.h"

#include "game/audio/GamePlaySoundHandler.h"
#include "game/core/UserStatsHolder.h"
#include "game/level/LevelManagerScript.h"
#include "game/core/TeamMatch.h"
#include "game/level/PlayerDeath.h"
#include "game/core/StoredCounters.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "platform/fps/PlayerEventHandler.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"

namespace outpost {

namespace {
constexpr float kFullHealth = 100;      // the bar is full at this health
constexpr float kLowHealth = 25;        // below this the refill offer (or the announcement) comes
constexpr float kFailedDelay = 1.5f;    // game time from death to the failed screen
constexpr float kQuakeStrength = 1;     // camera shake per frame while `temp`
constexpr int kTeamBattle = 1, kFreeMode = 4;

// Without a UserStatsHolder the mode counts as 0, so neither the team-battle nor the free-mode
// branches are taken.
int Mode(const Engine& engine) {
  const UserStatsHolder* h = UserStatsHolder::Instance.Get(engine);
  return h ? h->modeID : 0;
}

// Plays entry `index` of the team-match spawner's player announcements.
void PlayTeamAnnouncement(Engine& engine, size_t index) {
  TeamMatch* match = engine.Find<TeamMatch>();
  if (!match) {
    engine.LogOnce("PlayerManager/EnemySpawnerTDM",
                   "PlayerManager: no live EnemySpawnerTDM in team battle; no announcement, streak kept");
    return;
  }
  const std::vector<Ref<AudioSource>>& list = match->playerAudios;
  // A list that is too short and an empty entry both end up as null, so one check covers them.
  AudioSource* s = index < list.size() ? list[index].get() : nullptr;
  if (!s) {
    engine.LogOnce("PlayerManager/EnemySpawnerTDM.playerAudios",
                   "PlayerManager: EnemySpawnerTDM.playerAudios has no audio source at entry " + std::to_string(index) +
                       " (" + std::to_string(list.size()) + " entries); no announcement");
    return;
  }
  s->Play();
}
}  // namespace

void PlayerManager::OnCreate() {
  Instance.Set(this);
  damageHandler.Reset(GetComponent<outpost::PlayerDamageHandler>());
  PlayerEventHandler.Reset(GetEngine().Objects().FindComponent<outpost::PlayerEventHandler>());
}

void PlayerManager::OnUpdate() {
  if (temp) {
    if (PlayerEventHandler)
      PlayerEventHandler->GroundStomp(kQuakeStrength);
    else
      GetEngine().LogOnce("PlayerManager.PlayerEventHandler",
                           "PlayerManager.PlayerEventHandler: none in the scene; the earthquake does not shake the camera");
  }
  // Tried again on each update while the reference is empty, so a handler added after OnCreate is
  // still picked up. Until then the health steps below are skipped, but the earthquake shake above
  // goes on.
  if (!damageHandler) damageHandler.Reset(GetComponent<outpost::PlayerDamageHandler>());
  if (!damageHandler) {
    GetEngine().LogOnce("PlayerManager.damageHandler/" + GetEntity()->Path(),
                         "PlayerManager.damageHandler: no PlayerDamageHandler on " + GetEntity()->Path() +
                             "; health is not watched");
    return;
  }
  // Read once, so the bar and both thresholds judge the same value: at 40 the fill becomes 0.4 and
  // neither LowHealth nor Death runs.
  const float health = damageHandler->CurrentHealth;
  // An empty bar stays empty: only a respawn (PlayerDeath) fills it again.
  if (healthBar && healthBar->fillAmount > 0) healthBar->SetFillAmount(health / kFullHealth);
  const int mode = Mode(GetEngine());
  // The mark is exclusive: exactly 25 is not low and arms the team-battle announcement again.
  if (health < kLowHealth) {
    LowHealth(mode);
  } else {
    lowAnnounced_ = false;
  }
  // The flag keeps Death from running every frame. The way back is open only while the failed
  // screen is still scheduled; after it has opened, a refill does not undo the death.
  if (health <= 0 && !isMissionFaiiled)
    Death(mode);
  else if (health > 0 && isMissionFaiiled && IsInvoking("ShowMissionFailedScreen"))
    BackFromDeath();
}

void PlayerManager::BackFromDeath() {
  // The refill offer opens in the frame of a hit that drops health from 25 or more straight
  // to 0, so a watched video brings the player back before the failed screen is due.
  CancelInvoke("ShowMissionFailedScreen");
  // With the flag down, a later death goes through Death again and gets a fresh delay.
  isMissionFaiiled = false;
  if (crossHair) crossHair->SetActive(true);
}

void PlayerManager::LowHealth(int mode) {
  // Nothing in this class lowers isOnceScene, so the offer comes once. The team-battle branch
  // returns before setting it, which lets the announcement repeat with each new drop.
  if (isOnceScene) return;
  if (mode == kTeamBattle) {
    // Once per drop below the mark, not every frame it stays there.
    if (lowAnnounced_) return;
    // Marked before playing, so a missing spawner or audio source is not tried again every frame.
    lowAnnounced_ = true;
    PlayTeamAnnouncement(GetEngine(), 0);
    return;
  }
  if (RewardedScene)
    RewardedScene->SetActive(true);
  else
    GetEngine().LogOnce("PlayerManager.RewardedScene", "PlayerManager.RewardedScene: none set; no refill offer");
  isOnceScene = true;
  // The offer's reward or refusal sets the time scale back to 1.
  GetEngine().GetTime().timeScale = 0;
}

void PlayerManager::Death(int mode) {
  if (mode == kTeamBattle) {
    // Nothing is marked as handled here, so the test repeats on each update and a PlayerDeath that
    // turns up later still takes the death over.
    if (!PlayerDeath::instance.IsLive(GetEngine())) {
      GetEngine().LogOnce("PlayerManager/PlayerDeath",
                           "PlayerManager: no live PlayerDeath in team battle; the player is not respawned");
      return;
    }
    // The sequence hides this object, so the watcher sleeps until the respawn; a sequence that
    // hides another object would otherwise be started every frame.
    if (PlayerDeath::instance.Get(GetEngine())->IsDying()) return;
    // Reached only when no sequence is running, so the death tally and the streak reset below are
    // not repeated for a death already in progress.
    PlayerDeath::instance.Get(GetEngine())->PlayerDeathFunciton();
    SettingsStore& store = GetEngine().Store();
    AddToCounter(store, "TotalDeath", 1, kTallyRange, "PlayerManager");
    if (TeamMatch* match = GetEngine().Find<TeamMatch>())
      match->streakPoints = 0;
    else
      GetEngine().LogOnce("PlayerManager/EnemySpawnerTDM.streakPoints",
                           "PlayerManager: no live EnemySpawnerTDM in team battle; streakPoints not reset");
    return;
  }
  // This delay must stay shorter than the 2 s in PlayerHudWatcher: that call sets the time scale
  // to 0, and a delay in game time that is still running then would not elapse.
  Invoke("ShowMissionFailedScreen", kFailedDelay);
  if (crossHair) crossHair->SetActive(false);
  isMissionFaiiled = true;
}

void PlayerManager::ShowMissionFailedScreen() {
  Engine& engine = GetEngine();
  GamePlaySoundHandler::SetAllAudioSource(engine, true);
  if (GamePlaySoundHandler::Instance.IsLive(GetEngine()))
    GamePlaySoundHandler::Instance.Get(GetEngine())->TriggerMissionFailedSoundEffect();
  else
    GetEngine().LogOnce("PlayerManager/GamePlaySoundHandler",
                         "PlayerManager: no live GamePlaySoundHandler; no mission failed music");
  // The assigned shell wins, then the live instance. With neither, the pain display stays on but
  // the screen still opens.
  LevelManagerScript* shell = levelManager ? levelManager.get()
                              : LevelManagerScript::instance.IsLive(GetEngine()) ? LevelManagerScript::instance.Get(GetEngine())
                                                                      : nullptr;
  if (shell)
    shell->SetGUIStatus(false);
  else
    GetEngine().LogOnce("PlayerManager.levelManager", "PlayerManager.levelManager: no control shell; pain display left on");
  // Free mode switches the failed screen off before its own panel opens, because the two would
  // show through each other.
  if (Mode(GetEngine()) == kFreeMode) {
    if (missionFailedScreen) missionFailedScreen->SetActive(false);
    if (FreeModePanel)
      FreeModePanel->SetActive(true);
    else
      GetEngine().LogOnce("PlayerManager.FreeModePanel", "PlayerManager.FreeModePanel: none set; no free-mode result");
  } else if (missionFailedScreen) {
    missionFailedScreen->SetActive(true);
  } else {
    GetEngine().LogOnce("PlayerManager.missionFailedScreen",
                         "PlayerManager.missionFailedScreen: none set; no mission failed screen");
  }
}

void PlayerManager::Reflect(ClassBuilder<PlayerManager>& c) {
  c.State("damageHandler", &PlayerManager::damageHandler);
  c.State("PlayerEventHandler", &PlayerManager::PlayerEventHandler);
  c.State("temp", &PlayerManager::temp);
  c.Field("healthBar", &PlayerManager::healthBar);
  c.Field("RewardedScene", &PlayerManager::RewardedScene);
  c.State("isOnceScene", &PlayerManager::isOnceScene);
  c.Field("missionFailedScreen", &PlayerManager::missionFailedScreen);
  c.Field("FreeModePanel", &PlayerManager::FreeModePanel);
  c.Field("crossHair", &PlayerManager::crossHair);
  c.Field("levelManager", &PlayerManager::levelManager);
  c.State("isMissionFaiiled", &PlayerManager::isMissionFaiiled);
  // Invoke, CancelInvoke and IsInvoking refer to this method by text, so the name here and those
  // strings must change together.
  c.Op("ShowMissionFailedScreen", &PlayerManager::ShowMissionFailedScreen);
}

}  // namespace outpost
