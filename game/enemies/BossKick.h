#pragma once
// A trigger zone beside a barrel: whatever walks into it sets the barrel off `duration`
// seconds later (game time); the barrel goes and the explosion appears where it stood. Every
// entry brings one more explosion.
#include "platform/core/Registry.h"

namespace outpost {

class BossKick : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;

  Ref<Entity> explosion;  // the explosion's template; a blast (Explosion) on it goes off where it appears
  Ref<Entity> barrel;
  float duration = 1;     // seconds from the entry to the explosion

  static void Reflect(ClassBuilder<BossKick>& c);

 private:
  Sequence Kick();
};

}  // namespace outpost
