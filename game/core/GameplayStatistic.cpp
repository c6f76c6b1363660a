/*
 * Writes a fixed set of starting values into the settings store when the component is created, and
 * leaves a store alone whose "v1.0" is already non-zero.
 */
#include "game/core/GameplayStatistic.h"

#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"

namespace outpost {

void GameplayStatistic::OnCreate() { InitialiseRecord(GetEngine().Store()); }

void GameplayStatistic::InitialiseRecord(SettingsStore& store) {
  if (store.GetInt("v1.0") != 0) return;
  store.SetString("weaponOne", "2Pistol");
  store.SetString("weaponTwo", "3Shotgun");
  store.SetInt("currentCash", 0);
  store.SetInt("EW", 4);
  store.SetInt("isShotGun", 0);
  store.SetInt("4Famas_F1", 0);
  store.SetInt("isMp5", 1);
  store.SetInt("isAK47", 0);
  store.SetInt("isHMG", 0);
  store.SetInt("isGatling", 0);
  store.SetInt("isM249", 0);
  store.SetInt("Env_1", 1);
  store.SetInt("Env_2", 1);
  store.SetInt("Env_3", 1);
  store.SetInt("Env_4", 1);
  store.SetInt("GrenadeCounter", 3);
  store.SetInt("KitCounter", 3);
  store.SetInt("isAutoFire", 0);
  store.SetFloat("isSensivity", 0.25f);
  // The marker goes in last: set first, a run cut short would leave the remaining keys unwritten
  // for good.
  store.SetInt("v1.0", 1);
}

void GameplayStatistic::Reflect(ClassBuilder<GameplayStatistic>&) {}

}  // namespace outpost
