/*
 * Turns damage into a single death: Damage checks and subtracts the amount, and dead_ lets it call
 * the virtual Die just once.
 */
#include "platform/ai/DamageReceiver.h"

#include <cmath>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace outpost {

void DamageReceiver::OnCreate() { audio_.Reset(GetComponent<AudioSource>()); }

AudioSource* DamageReceiver::Audio() const { return audio_.get(); }

void DamageReceiver::Damage(float amount) {
  // NaN, infinite and negative amounts are refused, so a hit never raises health.
  if (!std::isfinite(amount) || amount < 0) {
    LogLine("DamageReceiver: " + GetEntity()->Path() + " ignored damage " + std::to_string(amount));
    return;
  }
  if (dead_) return;
  health -= amount;
  if (health > 0) return;
  // Set before Die(), so damage dealt from inside it returns early instead of starting a second
  // death.
  dead_ = true;
  Die();
}

void DamageReceiver::Die() {
  if (AudioSource* a = Audio(); a && !DeathSound.empty()) a->PlayOneShot(DeathSound, 1.0f);
  if (destroyDelay >= 0) GetEngine().Objects().Destroy(GetEntity(), destroyDelay);
}

void DamageReceiver::Reflect(ClassBuilder<DamageReceiver>& c) {
  c.Field("health", &DamageReceiver::health);
  c.Field("DeathSound", &DamageReceiver::DeathSound);
  c.Field("destroyDelay", &DamageReceiver::destroyDelay);
  c.Op("Damage", &DamageReceiver::Damage);
  c.Op("Die", &DamageReceiver::Die);
}

}  // namespace outpost
