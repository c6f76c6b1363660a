#include "game/combat/BarrelExplotionHandlerScript.h"

#include <algorithm>
#include <vector>

#include "platform/ai/SoldierHealth.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fps/Explosion.h"
#include "platform/fps/FpsQueries.h"
#include "platform/physics/Rigidbody.h"

namespace outpost {

namespace {
constexpr float kHitDamage = 20;       // health a bullet hit takes, whatever its damage
constexpr float kDebrisLift = 0.5f;    // m the debris push centre sits below the barrel, so pieces fly up
constexpr float kDebrisSpeed = 8;      // m/s the pieces leave at (less with distance), whatever their mass

// A copy of a template at a place; templates kept as inactive parts of a prefab come alive.
Entity* SpawnAt(Engine& engine, Entity& original, Vec3 position) {
  Entity* made = engine.Objects().Spawn(original, position, Quat{});
  if (made && !made->ActiveSelf()) made->SetActive(true);
  return made;
}
}  // namespace

void BarrelExplotionHandlerScript::DoDamageExplodeBarrel() {
  if (exploded_) return;
  health -= kHitDamage;
  LogLine("Applying Barrel Damage!");
  if (health > 0) return;
  exploded_ = true;
  Engine& engine = GetEngine();
  if (Entity* fx = explosion.get())
    if (Entity* made = SpawnAt(engine, *fx, GetEntity()->Position()))
      // The effect's own blast (no damage of its own) shakes the view and plays the shell's
      // explosion sound through the framework's explosion hook.
      if (auto* blast = made->GetComponent<Explosion>()) blast->Explode();
  Explode();
  Entity* debris = Cube();
  BreakApart(debris);
}

void BarrelExplotionHandlerScript::Explode() {
  Engine& engine = GetEngine();
  const Vec3 center = GetEntity()->Position();
  std::vector<Entity*> inside;
  fps::OverlapSphere(engine, center, explosiveRadius, inside);
  std::vector<SoldierHealth*> hurt;
  for (Entity* e : inside) {
    auto* soldier = e->GetComponentInParent<SoldierHealth>();
    if (!soldier) continue;
    if (std::find(hurt.begin(), hurt.end(), soldier) == hurt.end()) {
      hurt.push_back(soldier);
      soldier->Damage(damage);
    }
    if (e->GetComponentInParent<Rigidbody>()) fps::AddExplosionForce(*e, explosiveForce, center, explosiveRadius, 0);
  }
}

Entity* BarrelExplotionHandlerScript::Cube() {
  Entity* original = CubeClone.get();
  return original ? SpawnAt(GetEngine(), *original, GetEntity()->Position()) : nullptr;
}

void BarrelExplotionHandlerScript::BreakApart(Entity* debris) {
  const Vec3 center = GetEntity()->Position();
  if (debris)
    for (Rigidbody* piece : debris->GetComponentsInChildren<Rigidbody>())
      piece->AddExplosionForce(kDebrisSpeed, center, explosiveRadius, kDebrisLift, ForceMode::VelocityChange);
  GetEntity()->SetActive(false);
  GetEngine().Objects().Destroy(GetEntity());
}

void BarrelExplotionHandlerScript::Reflect(ClassBuilder<BarrelExplotionHandlerScript>& c) {
  c.Field("health", &BarrelExplotionHandlerScript::health);
  c.Field("explosion", &BarrelExplotionHandlerScript::explosion);
  c.Field("CubeClone", &BarrelExplotionHandlerScript::CubeClone);
  c.Field("explosiveRadius", &BarrelExplotionHandlerScript::explosiveRadius);
  c.Field("damage", &BarrelExplotionHandlerScript::damage);
  c.Field("explosiveForce", &BarrelExplotionHandlerScript::explosiveForce);
  c.Op("DoDamageExplodeBarrel", &BarrelExplotionHandlerScript::DoDamageExplodeBarrel);
  c.Op("Explode", &BarrelExplotionHandlerScript::Explode);
  c.Op("Cube", &BarrelExplotionHandlerScript::Cube);
}

}  // namespace outpost
