/*
 * Runs the detonation zone: the player's presence shows the trigger UI, and OnBombTrigger starts
 * the sound, particles and camera shake and sets the remaining bombs to 0. What follows depends on
 * LevelPlacementManager's remainingEnemy. With enemies left, the zone removes itself when the
 * shake ends; with none left, it stays so that a delayed call can open the mission complete
 * screen, unless the placement manager is already finishing the mission.
 */
#include "game/objectives/BombTriggerScript.h"

#include "game/audio/GamePlaySoundHandler.h"
#include "game/level/LevelPlacementManager.h"
#include "game/level/PlayerManager.h"
#include "game/objectives/CampaignObjectives.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace outpost {

namespace {
constexpr const char* kWho = "BombTriggerScript";
bool IsPlayer(Collider& c) { return c.GetEntity() && c.GetEntity()->CompareTag("Player"); }
}  // namespace

void BombTriggerScript::OnCreate() {
  if (HideOutsideCampaign(*this, kWho)) return;
  if (Entity* e = GetEngine().Objects().FindWithTag("LevelPlacementManager"))
    levelPlacementManager.Reset(e->GetComponent<LevelPlacementManager>());
  if (!levelPlacementManager)
    GetEngine().LogOnce("BombTriggerScript.levelPlacementManager",
                        "BombTriggerScript: no LevelPlacementManager tagged \"LevelPlacementManager\"; a detonation "
                        "leaves the level's counters as they are");
}

void BombTriggerScript::OnTriggerEnter(Collider& other) {
  if (IsPlayer(other)) ShowObject(bombTriggerUI, true);
}

void BombTriggerScript::OnTriggerExit(Collider& other) {
  if (IsPlayer(other)) ShowObject(bombTriggerUI, false);
}

void BombTriggerScript::OnBombTrigger(Entity* btn) {
  detonated_ = true;
  if (auto* sounds = LevelSounds(GetEngine(), kWho)) sounds->PlayExplosionEffect();
  ShowObject(bombExplosionParticle, true);
  ShowObject(bombExplosionParticle2, true);
  if (playerManager)
    playerManager->temp = true;
  else
    GetEngine().LogOnce("BombTriggerScript.playerManager",
                        "BombTriggerScript.playerManager: none configured; the detonation shakes no camera");
  Invoke("EarthQuakeStop", kShakeSeconds);
  if (btn) btn->SetActive(false);
  LevelPlacementManager* lpm = levelPlacementManager.get();
  // The enemy count is read at the moment of detonation. If enemies are left, the fallback is not
  // scheduled, and killing them later does not schedule it from here.
  if (lpm && lpm->remainingEnemy <= 0) Invoke("ShowMissionCompleteScreen", kFallbackSeconds);
  if (lpm) lpm->remainingBomb = 0;
}

void BombTriggerScript::EarthQuakeStop() {
  // Cleared before the object may be destroyed below, so the shake does not outlast the zone.
  if (playerManager) playerManager->temp = false;
  LevelPlacementManager* lpm = levelPlacementManager.get();
  // With no enemies left the object is kept, because ShowMissionCompleteScreen may still be
  // waiting to run on it.
  if (lpm && lpm->remainingEnemy > 0) GetEngine().Objects().Destroy(GetEntity());
}

void BombTriggerScript::ShowMissionCompleteScreen() {
  // The placement manager's own end (victory, dance, the level's panel) takes 8 s; this
  // fallback would open the result screen in the middle of it.
  if (LevelPlacementManager* lpm = levelPlacementManager.get(); lpm && lpm->MissionCompleting()) return;
  // A screen that is already open is left alone, whichever path opened it.
  if (Entity* screen = missionCompleteScreen.get(); screen && !screen->ActiveSelf()) screen->SetActive(true);
}

void BombTriggerScript::Reflect(ClassBuilder<BombTriggerScript>& c) {
  c.Field("bombTriggerUI", &BombTriggerScript::bombTriggerUI);
  c.Field("bombExplosionParticle", &BombTriggerScript::bombExplosionParticle);
  c.Field("bombExplosionParticle2", &BombTriggerScript::bombExplosionParticle2);
  c.Field("playerManager", &BombTriggerScript::playerManager);
  c.Field("missionCompleteScreen", &BombTriggerScript::missionCompleteScreen);
  c.State("levelPlacementManager", &BombTriggerScript::levelPlacementManager);
  c.Op("OnBombTrigger", &BombTriggerScript::OnBombTrigger);
  // This name and the next are the strings OnBombTrigger passes to Invoke, so keep both places in
  // step when renaming.
  c.Op("EarthQuakeStop", &BombTriggerScript::EarthQuakeStop);
  c.Op("ShowMissionCompleteScreen", &BombTriggerScript::ShowMissionCompleteScreen);
}

}  // namespace outpost
