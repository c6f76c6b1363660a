#pragma once
// A thrown body with a fuse: a grenade (an Explosion on the same object goes off) or a smoke
// grenade (its smoke effect is spawned). Either way the body is gone afterwards.
#include <string>

#include "platform/core/Registry.h"

namespace outpost {

class ThrownGrenade : public Component {
 public:
  void OnStart() override;

  float fuse = 3;           // seconds from the throw, game time
  std::string smokeEffect;  // template spawned when the fuse ends (smoke grenades); "" = none
  float smokeLifetime = 10; // seconds the smoke stays
  bool fired = false;       // the fuse has ended (state)

  Sequence Fuse();
  // Ends the fuse now.
  void Detonate();

  static void Reflect(ClassBuilder<ThrownGrenade>& c);
};

}  // namespace outpost
