#pragma once
// On objects under a soldier: a copy of the soldier's health taken when it starts, with the
// health and targeting components it found among its parents. Nothing in the game reads it.
#include "platform/core/Registry.h"

namespace outpost {

class SoldierHealth;
class TeamMember;

class AIHealth : public Component {
 public:
  void OnStart() override;
  void OnUpdate() override;

  float health = 0;  // the soldier's health when this started

  SoldierHealth* HealthComponent() const;
  TeamMember* Targeting() const;

  static void Reflect(ClassBuilder<AIHealth>& c);

 private:
  Ref<SoldierHealth> health_;
  Ref<TeamMember> targeting_;
};

}  // namespace outpost
