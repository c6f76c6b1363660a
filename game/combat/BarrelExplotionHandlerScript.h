#pragma once
// An explosive barrel: each player bullet hit takes 20 health whatever the bullet's damage;
// at 0 it explodes once: the explosion effect at its place, `damage` to every soldier within
// `explosiveRadius` (once per soldier, however many of its hit zones are inside), a push of
// their bodies, and the barrel breaks: its debris (`CubeClone`, a few loose pieces) is spawned
// and flung out from its centre, and the barrel object itself is switched off and removed.
// The class name keeps its misspelling: scene data names it.
#include "platform/core/Registry.h"

namespace outpost {

class BarrelExplotionHandlerScript : public Component {
 public:
  float health = 50;            // hit points; each hit takes 20
  Ref<Entity> explosion;        // explosion effect template (its Explosion, no damage, and BarrelDamage zone)
  Ref<Entity> CubeClone;        // debris template: loose pieces with rigid bodies
  float explosiveRadius = 5;    // m
  float damage = 100;           // damage units to each soldier within the radius
  float explosiveForce = 700;   // push at the centre, N·s

  // One bullet hit on the barrel.
  void DoDamageExplodeBarrel();
  // The blast's damage and push (a step of the explosion).
  void Explode();
  // The debris (a step of the explosion); returns the spawned debris.
  Entity* Cube();

  bool Exploded() const { return exploded_; }

  static void Reflect(ClassBuilder<BarrelExplotionHandlerScript>& c);

 private:
  void BreakApart(Entity* debris);
  bool exploded_ = false;  // a barrel explodes once, even when several pellets hit it in one frame
};

}  // namespace outpost
