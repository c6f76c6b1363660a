/*
 * Starts a fuse sequence that ends in Detonate, which can also be called earlier; whichever comes
 * first sets off the effects and removes the body.
 */
#include "platform/fps/ThrownGrenade.h"

#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/fps/Explosion.h"
#include "platform/fps/FpsTemplates.h"

namespace outpost {

void ThrownGrenade::OnStart() { StartSequence(Fuse()); }

Sequence ThrownGrenade::Fuse() {
  co_await Wait(fuse);  // game time
  Detonate();
}

void ThrownGrenade::Detonate() {
  if (fired) return;
  // Set before the blast, so a call back into Detonate from the explosion returns at once.
  fired = true;
  Engine& engine = GetEngine();
  if (auto* blast = GetComponent<Explosion>()) blast->Explode();
  // An empty name skips the lookup, which would otherwise log a missing template for a plain
  // grenade.
  if (Entity* smoke = smokeEffect.empty() ? nullptr : fps::FindTemplate(engine, smokeEffect, "ThrownGrenade on " + GetEntity()->Path())) {
    Entity* made = engine.Objects().Spawn(*smoke, GetEntity()->Position(), Quat::Identity());
    if (made) engine.Objects().Destroy(made, smokeLifetime);
  }
  // Comes last because the steps above still read the body's position and path.
  engine.Objects().Destroy(GetEntity());
}

void ThrownGrenade::Reflect(ClassBuilder<ThrownGrenade>& c) {
  c.Field("fuse", &ThrownGrenade::fuse);
  c.Field("smokeEffect", &ThrownGrenade::smokeEffect);
  c.Field("smokeLifetime", &ThrownGrenade::smokeLifetime);
  c.State("fired", &ThrownGrenade::fired);
  c.Op("Detonate", &ThrownGrenade::Detonate);
}

}  // namespace outpost
