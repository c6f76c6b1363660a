/*
 * Applies one blast around the object's position. Explode gathers what the sphere touches, damages
 * each player, soldier or damage receiver found there once, and pushes each touched object once.
 * The effect and the exploded event follow, so listeners run after the damage has been dealt.
 */
#include "platform/fps/Explosion.h"

#include <algorithm>
#include <vector>

#include "platform/ai/DamageReceiver.h"
#include "platform/ai/SoldierHealth.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/fps/FpsHooks.h"
#include "platform/fps/FpsQueries.h"
#include "platform/fps/FpsTemplates.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "platform/fps/PlayerEventHandler.h"

namespace outpost {

int Explosion::Explode() {
  Engine& engine = GetEngine();
  Vec3 center = GetEntity()->Position();
  std::vector<Entity*> touched;
  fps::OverlapSphere(engine, center, radius, touched);
  // A soldier is hit through many colliders (hit boxes, ragdoll parts): it takes the blast once.
  std::vector<const Component*> hurt;
  std::vector<const Entity*> pushed;
  for (Entity* e : touched) {
    if (!e || !e->IsAlive()) continue;
    float share = 1;
    // Distance runs to the touched object's position, not its nearest surface. With radius 5, an
    // object 2 m away takes 0.6 of the damage; one whose collider reaches in from 6 m gives -0.2,
    // clamped to 0. The radius check avoids dividing by zero.
    if (falloff && radius > 0) share = Clamp01(1 - Distance(e->Position(), center) / radius);
    if (auto* player = e->GetComponentInParent<PlayerDamageHandler>()) {
      // The first touched part fixes the player's share; parts met later change nothing, even if
      // nearer.
      if (std::find(hurt.begin(), hurt.end(), player) == hurt.end()) {
        hurt.push_back(player);
        player->Damage(damage * share);
        if (auto* events = player->GetComponent<PlayerEventHandler>()) events->GroundStomp(shake);
      }
    } else if (auto* soldier = e->GetComponentInParent<SoldierHealth>()) {
      if (std::find(hurt.begin(), hurt.end(), soldier) == hurt.end()) {
        hurt.push_back(soldier);
        soldier->Damage(damage * share, source);
      }
    } else if (auto* thing = e->GetComponentInParent<DamageReceiver>()) {
      if (std::find(hurt.begin(), hurt.end(), thing) == hurt.end()) {
        hurt.push_back(thing);
        thing->Damage(damage * share);
      }
    }
    // Tracked per object rather than per victim, so separate parts of one soldier each get their
    // own push.
    if (std::find(pushed.begin(), pushed.end(), e) == pushed.end()) {
      pushed.push_back(e);
      fps::AddExplosionForce(*e, force, center, radius, upwards);
    }
  }
  if (Entity* fx = effect.empty() ? nullptr : fps::FindTemplate(engine, effect, "Explosion on " + GetEntity()->Path())) {
    Entity* made = engine.Objects().Spawn(*fx, center, Quat::Identity());
    if (made) engine.Objects().Destroy(made, effectLifetime);
  }
  GetEngine().Get<FpsHooks>().exploded.Raise(*this);
  // Counts distinct victims, including those whose share was 0, but not objects that were only
  // pushed.
  return static_cast<int>(hurt.size());
}

void Explosion::Reflect(ClassBuilder<Explosion>& c) {
  c.Field("radius", &Explosion::radius);
  c.Field("damage", &Explosion::damage);
  c.Field("falloff", &Explosion::falloff);
  c.Field("force", &Explosion::force);
  c.Field("upwards", &Explosion::upwards);
  c.Field("shake", &Explosion::shake);
  c.Field("effect", &Explosion::effect);
  c.Field("effectLifetime", &Explosion::effectLifetime);
  c.Op("Explode", &Explosion::ExplodeOp);
}

}  // namespace outpost
