#pragma once
// The player's health, 0 to `maxHealth` (100). Soldiers' guns, explosions and the console
// hurt the player through the message "Damage" (a float) sent to the player object.
#include "platform/core/Event.h"
#include "platform/core/Registry.h"

namespace outpost {

class PlayerDamageHandler : public Component {
 public:
  void OnCreate() override;

  float maxHealth = 100;      // health when full
  float CurrentHealth = 100;  // health now; the game reads and writes it by this name
  bool god = false;           // takes no damage (console `player god on`)

  // Takes `amount` of health (no effect when god, dead already, or the amount is not a
  // positive finite number). Reaching 0 raises OnDeath once.
  void Damage(float amount);
  // Sets the health (clamped to 0..maxHealth); raising it above 0 makes the player alive again.
  void SetHealth(float health);
  bool IsDead() const { return CurrentHealth <= 0; }

  Event<float> OnDamaged;  // the damage actually taken
  Event<> OnDeath;         // health reached 0

  static void Reflect(ClassBuilder<PlayerDamageHandler>& c);

 private:
  void ReportDeath();
  bool deathReported_ = false;
};

}  // namespace outpost
