#pragma once
// On each soldier: the parts its death changes. When created it installs the game's death
// handling on the soldier's health component (on its object or a parent), so soldiers
// without this component keep the framework's default death. DropEnemyGun lets the held
// gun fall, removes it after WeaponDestroyerTime seconds and moves the body and the gun
// model to layer 0.
#include "platform/core/Registry.h"

namespace outpost {

class EnemyController : public Component {
 public:
  void OnCreate() override;

  Ref<Entity> enemyWeapon;       // the gun object the soldier holds
  int WeaponDestroyerTime = 60;  // s of game time before a dropped gun is removed
  Ref<Entity> Enemy;             // the soldier's body object
  Ref<Entity> Weapon;            // the gun's model object

  void DropEnemyGun();
  // The layer of `object` and of everything under it, inactive objects included.
  static void SetLayerRecursively(Entity* object, int layerNumber);

  static void Reflect(ClassBuilder<EnemyController>& c);

 private:
  bool dropped_ = false;  // the gun has been let go
};

}  // namespace outpost
