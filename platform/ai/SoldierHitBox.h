#pragma once
// A shootable zone of a soldier (head, body) on a child object with a collider. Hits on it
// pass to the soldier's health component times `multiplier`. The zone's object gets the tag
// `hitTag` ("Head" for a head, "HitBox" for the body), by which bullets tell a head shot.
#include <string>

#include "platform/core/Registry.h"

namespace outpost {

class SoldierHealth;

class SoldierHitBox : public Component {
 public:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  std::string hitTag = "HitBox";  // tag put on the zone's object; empty leaves the tag as it is
  float multiplier = 1;           // damage factor of this zone
  int IDs = 0;                    // identifier of the soldier, for the game's hit logs
  float health = 0;               // copy of the soldier's health, refreshed every frame

  // Passes `amount` × multiplier to the health component (the "Damage" message lands here).
  void Damage(float amount);
  void Damage(float amount, Entity* source);
  // The soldier's health component (on a parent object); nullptr when there is none.
  SoldierHealth* Health() const;

  static void Reflect(ClassBuilder<SoldierHitBox>& c);

 private:
  mutable Ref<SoldierHealth> health_;
  mutable bool looked_ = false;
};

}  // namespace outpost
