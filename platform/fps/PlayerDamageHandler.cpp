/*
 * Keeps health within 0..maxHealth and reports a death once, whether Damage or SetHealth brought
 * health to 0. The latch is deathReported_: ReportDeath sets it and SetHealth clears it when
 * health rises above 0, so a revived player can die again. OnCreate repairs maxHealth before the
 * first clamp uses it.
 */
#include "platform/fps/PlayerDamageHandler.h"

#include <cmath>
#include <string>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/ai/TeamMember.h"
#include "platform/fps/PainHud.h"

namespace outpost {

void PlayerDamageHandler::OnCreate() {
  if (!(maxHealth > 0) || !std::isfinite(maxHealth)) {
    LogLine("PlayerDamageHandler: maxHealth " + std::to_string(maxHealth) + " on " + GetEntity()->Path() +
            " is not a positive number; using 100");
    maxHealth = 100;
  }
  CurrentHealth = Clamp(CurrentHealth, 0, maxHealth);
  // A player created with no health counts as reported already, so OnDeath is not raised for it.
  deathReported_ = CurrentHealth <= 0;
}

void PlayerDamageHandler::Damage(float amount) {
  // NaN fails every comparison, so without the finite test it would pass `<= 0` and reach the
  // health.
  if (!std::isfinite(amount) || amount <= 0) {
    if (amount != 0) LogLine("PlayerDamageHandler: ignored damage " + std::to_string(amount) + " on " + GetEntity()->Path());
    return;
  }
  if (god || IsDead()) return;
  float before = CurrentHealth;
  CurrentHealth = Clamp(CurrentHealth - amount, 0, maxHealth);
  if (auto* hud = GetComponent<PainHud>()) hud->Flash(amount);
  // Listeners get the health really lost: a hit of 30 at 10 health raises 10, while the flash uses
  // the full 30.
  OnDamaged.Raise(before - CurrentHealth);
  // The latch matters here because an OnDamaged listener may have called SetHealth(0), which
  // reports the death itself.
  if (CurrentHealth <= 0 && !deathReported_) ReportDeath();
}

void PlayerDamageHandler::ReportDeath() {
  // Set before the event, so a listener that sets the health to 0 again causes no second report.
  deathReported_ = true;
  // Out of the fight: soldiers stop choosing the player as a target.
  if (auto* member = GetComponent<TeamMember>()) member->SetDown(true);
  OnDeath.Raise();
}

void PlayerDamageHandler::SetHealth(float health) {
  if (!std::isfinite(health)) {
    LogLine("PlayerDamageHandler: ignored health " + std::to_string(health) + " on " + GetEntity()->Path());
    return;
  }
  CurrentHealth = Clamp(health, 0, maxHealth);
  if (CurrentHealth > 0) {
    deathReported_ = false;
    if (auto* member = GetComponent<TeamMember>()) member->SetDown(false);
  } else if (!deathReported_) {
    ReportDeath();
  }
}

void PlayerDamageHandler::Reflect(ClassBuilder<PlayerDamageHandler>& c) {
  c.Field("maxHealth", &PlayerDamageHandler::maxHealth);
  c.Field("CurrentHealth", &PlayerDamageHandler::CurrentHealth);
  c.State("god", &PlayerDamageHandler::god);
  c.Op("Damage", &PlayerDamageHandler::Damage);
  c.Op("SetHealth", &PlayerDamageHandler::SetHealth);
}

}  // namespace outpost
