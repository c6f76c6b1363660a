#pragma once
// A blast: everything within `radius` that carries a player damage handler or a soldier
// health (or a damage receiver: barrels, props) takes `damage` once, dynamic rigid bodies are pushed away, the camera shakes, and
// the explosion sound hook runs.
#include <functional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace outpost {

class Explosion : public Component {
 public:
  float radius = 5;            // metres
  float damage = 100;          // damage units at the centre
  bool falloff = false;        // damage falls linearly to 0 at the radius
  float force = 800;           // N·s of push at the centre
  float upwards = 1;           // metres the push centre is lowered, so blasts lift
  float shake = 1;             // camera shake strength given to a player within the radius
  std::string effect;          // template spawned at the blast (fire, smoke); "" = none
  float effectLifetime = 3;    // seconds the effect stays
  Entity* source = nullptr;    // who caused it (the thrower), for the soldiers' reaction

  // Every explosion raises its engine's FpsHooks::exploded after the blast (the game plays
  // its explosion sound there).

  // The blast at this object's position. Returns how many damageable objects it hurt.
  int Explode();
  void ExplodeOp() { Explode(); }

  static void Reflect(ClassBuilder<Explosion>& c);
};

}  // namespace outpost
