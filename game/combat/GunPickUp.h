#pragma once
// Smoke grenades lying in the level: looking at one shows the pick-up button, pressing it
// takes every grenade looked at so far and adds one smoke grenade to the stock.
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class AudioSource;

class GunPickUp : public Component {
 public:
  void OnUpdate() override;

  Ref<Entity> playerCamera;       // the view the ray leaves from
  Ref<Entity> pickButton;         // the pick-up button
  std::vector<Ref<Entity>> guns;  // smoke grenades looked at (never emptied)
  Ref<AudioSource> pickUpAudio;   // played on every press

  void OnButtonClick();

  static void Reflect(ClassBuilder<GunPickUp>& c);

 private:
  std::vector<Entity*> grenades_;  // the smoke grenades lying about, found again each frame
};

}  // namespace outpost
