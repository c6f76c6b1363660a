#pragma once
// Marks what a shootable object is made of for the player's bullets: a hit on it (or on a
// collider below it) spawns `impactEffect` at the hit point, facing out of the surface, for
// `effectLifetime` seconds. Taking the component away ends the effect, as a body that no
// longer reacts to hits.
#include <string>

#include "platform/core/Registry.h"

namespace outpost {

class SurfaceIdentifier : public Component {
 public:
  std::string surface;          // what the object is made of ("Flesh", "Metal"), for the effect's choice
  Ref<Entity> impactEffect;     // template spawned at each hit; empty spawns nothing
  float effectLifetime = 1.0f;  // seconds an impact effect stays

  static void Reflect(ClassBuilder<SurfaceIdentifier>& c);
};

}  // namespace outpost
