#pragma once
// Health for shootable things that are not soldiers (a boss of its own kind, barrels,
// props). The "Damage" message (float) lowers `health`; the first time it reaches 0 Die()
// runs once. The default Die() plays `DeathSound` on the object's AudioSource and, when
// `destroyDelay` is 0 or more, destroys the object that many seconds later. A derived class
// replaces Die() (and may call the base one).
#include <string>

#include "platform/core/Registry.h"

namespace outpost {

class AudioSource;

class DamageReceiver : public Component {
 public:
  void OnCreate() override;

  float health = 100;          // hit points
  std::string DeathSound;      // clip played at death; empty plays nothing
  float destroyDelay = -1;     // seconds after death until the object goes; negative keeps it

  void Damage(float amount);
  virtual void Die();
  bool IsDead() const { return dead_; }
  // The AudioSource on this object (found when created), or nullptr.
  AudioSource* Audio() const;

  static void Reflect(ClassBuilder<DamageReceiver>& c);

 protected:
  bool dead_ = false;

 private:
  Ref<AudioSource> audio_;
};

}  // namespace outpost
