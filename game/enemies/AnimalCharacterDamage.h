#pragma once
// On a harmless character's hit collider (tagged "Hen"): a hit of the player's bullets is
// passed to its MyAnimalController.
#include "game/core/AnimalDamage.h"
#include "platform/core/Registry.h"

namespace outpost {

class MyAnimalController;

class AnimalCharacterDamage : public Component, public AnimalDamage {
 public:
  Ref<MyAnimalController> AIComponent;  // empty: the controller on this object or above

  void ApplyDamage() override;

  static void Reflect(ClassBuilder<AnimalCharacterDamage>& c);
};

}  // namespace outpost
