/*
 * Ties a soldier to the game when it is created: its death goes to HandleSoldierDeath, its shots
 * go to the level's shell, and in mode 2 its gun's damage is scaled. HandleSoldierDeath later
 * calls DropEnemyGun on every hit of the dead soldier, so that method has to bear repetition.
 */
#include "game/enemies/EnemyController.h"

#include <string>

#include "game/enemies/EnemyDeathHandling.h"
#include "game/core/UserStatsHolder.h"
#include "game/level/LevelManagerScript.h"
#include "game/level/StartGame.h"
#include "platform/ai/AiQueries.h"
#include "platform/ai/SoldierGun.h"
#include "platform/ai/SoldierHealth.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace outpost {

void EnemyController::OnCreate() {
  if (auto* health = GetComponentInParent<SoldierHealth>())
    health->onDeath = &HandleSoldierDeath;
  else
    LogLine("EnemyController: " + GetEntity()->Path() +
            " has no SoldierHealth on its object or a parent; the soldier keeps the default death");
  // Every shot of the soldier's gun is heard through the level's control shell.
  Engine& engine = GetEngine();
  if (auto* gun = GetEntity()->GetComponentInChildren<SoldierGun>(true)) {
    // The shell is looked up at each shot instead of being kept, so a level without one just plays
    // no sound here.
    gun->onFire = [&engine](SoldierGun&) {
      if (LevelManagerScript* shell = LevelManagerScript::instance.Get(engine)) shell->TriggerFireSound();
    };
    const StartGame* level = StartGame::instance.Get(engine);
    if (level && UserStatsHolder::ModeOf(engine) == 2) {
      const float scale = level->meleeSoldierGunScale;
      // Scales in place, so it may run only once per gun: at 0.5 a damage of 20 becomes 10, and a
      // second pass would make it 5.
      if (scale >= 0 && scale <= 1) gun->damage *= scale;
      else engine.LogOnce("StartGame.meleeSoldierGunScale", "StartGame.meleeSoldierGunScale: " + std::to_string(scale) +
                                                               " is not within 0..1; the soldiers keep their damage");
    }
  }
}

void EnemyController::DropEnemyGun() {
  // A later hit of the dead soldier drops again; the gun already let go stays on its timer.
  if (!dropped_) {
    // dropped_ is set only once a gun is found, so a soldier without one comes through here on
    // each call and LogOnce keeps the message from repeating.
    if (Entity* gun = enemyWeapon.get()) {
      dropped_ = true;
      ai::SetPartPhysics(*gun, true);  // it falls, with its colliders on
      gun->SetParent(nullptr, true);
      GetEngine().Objects().Destroy(gun, static_cast<float>(WeaponDestroyerTime));
    } else {
      GetEngine().LogOnce("EnemyController.enemyWeapon/" + GetEntity()->Name(),
                           "EnemyController.enemyWeapon: " + GetEntity()->Path() + " holds no gun; nothing dropped");
    }
  }
  // Runs on every call, with or without a gun; an unset reference is fine because
  // SetLayerRecursively returns on null.
  SetLayerRecursively(Enemy.get(), 0);
  SetLayerRecursively(Weapon.get(), 0);
}

void EnemyController::SetLayerRecursively(Entity* object, int layerNumber) {
  if (!object) return;
  object->SetLayer(layerNumber);
  for (auto& child : object->Children()) SetLayerRecursively(child.get(), layerNumber);
}

void EnemyController::Reflect(ClassBuilder<EnemyController>& c) {
  c.Field("enemyWeapon", &EnemyController::enemyWeapon);
  c.Field("WeaponDestroyerTime", &EnemyController::WeaponDestroyerTime);
  c.Field("Enemy", &EnemyController::Enemy);
  c.Field("Weapon", &EnemyController::Weapon);
  c.Op("DropEnemyGun", &EnemyController::DropEnemyGun);
}

}  // namespace outpost
