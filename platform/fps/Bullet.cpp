/*
 * Turns one shot into effects and damage. Fire casts a ray, records the shot and hands a landed
 * hit to ApplyHit, which spawns the impact effects and then delivers damage by message, through a
 * component, or both. These steps share the mutable Damage, which a hit rule may change for a
 * single hit.
 */
#include "platform/fps/Bullet.h"

#include "platform/ai/DamageReceiver.h"
#include "platform/ai/SoldierHealth.h"
#include "platform/ai/SoldierHitBox.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/fps/FpsHooks.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "platform/fps/ShotTrace.h"
#include "platform/fps/SurfaceIdentifier.h"

namespace outpost {

void Bullet::OnCreate() {
  // Copied once, so a later SetDamage leaves the value that Damage falls back to unchanged.
  DefaultDamage = Damage;
  Latest.Set(this);
}

void Bullet::OnStart() {
  GetEngine().Get<FpsHooks>().bulletStarted.Raise(*this);
}

bool Bullet::Fire(Vec3 origin, Vec3 direction, float range, Entity* shooter) {
  FpsHit hit;
  bool landed = fps::Raycast(GetEngine(), origin, direction, range, shooter, hit);
  // For the tracer only: where the shot went.
  RecordShot(GetEngine(), origin, landed ? hit.point : origin + Normalized(direction) * range, shooter, landed);
  if (!landed) return false;
  ApplyHit(hit, shooter);
  return true;
}

void Bullet::ApplyHit(const FpsHit& hit, Entity* shooter) {
  Engine& engine = GetEngine();
  ++hits_;
  if (Entity* fx = impactfx.get()) {
    Entity* made = engine.Objects().Spawn(*fx, hit.point, Quat::LookRotation(hit.normal));
    if (made) engine.Objects().Destroy(made, impactLifetime);
  }
  // Level geometry blocks the shot but is nobody: no hit rules, no damage.
  if (!hit.object) return;
  if (auto* surface = hit.object->GetComponentInParent<SurfaceIdentifier>())
    if (Entity* fx = surface->impactEffect.get()) {
      Entity* made = engine.Objects().Spawn(*fx, hit.point, Quat::LookRotation(hit.normal));
      if (made) engine.Objects().Destroy(made, surface->effectLifetime);
    }
  // The hit rules or the message's receiver may destroy the object, so it is kept as a Ref and
  // fetched again before each use.
  Ref<Entity> target(hit.object);
  bool message = damageMode == BulletDamageMode::Message || damageMode == BulletDamageMode::Both;
  bool handler = damageMode == BulletDamageMode::DamageHandler || damageMode == BulletDamageMode::Both;
  if (message) {
    if (onHit) {
      BulletHit info{this, hit, hit.object ? hit.object->Tag() : std::string(), shooter};
      onHit(info);
    }
    if (Entity* e = target.get(); e && !DamageMethodName.empty()) engine.Objects().SendMessage(e, DamageMethodName, OpArg(Damage));
    // In Both mode this reset precedes the handler step: with DefaultDamage 10 and a hit rule
    // setting 40, the message carries 40 and the handler then deals 10.
    Damage = DefaultDamage;
  }
  if (handler) {
    if (Entity* e = target.get()) {
      // Only the first match takes the damage. The hit box must sit on the hit object itself and
      // is tried before the soldier's health, which would otherwise be found up the parents and
      // bypass it.
      if (auto* player = e->GetComponentInParent<PlayerDamageHandler>())
        player->Damage(Damage);
      else if (auto* box = e->GetComponent<SoldierHitBox>())
        box->Damage(Damage, shooter);
      else if (auto* soldier = e->GetComponentInParent<SoldierHealth>())
        soldier->Damage(Damage, shooter);
      else if (auto* thing = e->GetComponentInParent<DamageReceiver>())
        thing->Damage(Damage);
    }
    Damage = DefaultDamage;
  }
}

void Bullet::Reflect(ClassBuilder<Bullet>& c) {
  c.Field("Damage", &Bullet::Damage);
  c.State("DefaultDamage", &Bullet::DefaultDamage);
  c.Field("damageMode", &Bullet::damageMode);
  c.Field("DamageMethodName", &Bullet::DamageMethodName);
  c.Field("bloodfx", &Bullet::bloodfx);
  c.Field("impactfx", &Bullet::impactfx);
  c.Field("impactLifetime", &Bullet::impactLifetime);
  c.Op("SetDamage", &Bullet::SetDamage);
}

}  // namespace outpost
