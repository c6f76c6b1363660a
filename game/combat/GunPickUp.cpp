#include "game/combat/GunPickUp.h"

#include <algorithm>

#include "game/core/GrenadeStock.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/fps/FpsQueries.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

namespace outpost {

namespace {

// The player the camera belongs to, so the ray does not stop on the player's own colliders.
const Entity* ViewOwner(const Entity* camera) {
  for (const Entity* e = camera; e; e = e->Parent())
    if (e->CompareTag("Player")) return e;
  return camera;
}

// Whether the ray from `origin` along the unit `direction` could touch any smoke grenade's
// collider where the physics world has it now. A ball around each collider's place holds its
// shape with room to spare (half as much again, plus 0.25 m for the collision margin); a
// collider whose shape has no simple bound (a mesh) counts as crossed.
bool RayMayReachAGrenade(Engine& engine, Vec3 origin, Vec3 direction, std::vector<Entity*>& grenades) {
  engine.Objects().FindAllWithTag("SmokeGrenade", grenades);
  if (grenades.empty()) return false;
  PhysicsSystem* physics = engine.Find<PhysicsSystem>();
  if (!physics) return true;
  const PhysicsWorld& world = physics->World();
  for (Entity* g : grenades)
    for (const auto& c : g->Components()) {
      auto* collider = dynamic_cast<Collider*>(c.get());
      if (!collider || !world.IsValid(collider->Id())) continue;
      const ShapeDesc shape = collider->Shape(g->LossyScale());
      float extent = 0;
      switch (shape.kind) {
        case ShapeKind::Box: extent = Length(shape.halfExtents); break;
        case ShapeKind::Sphere: extent = shape.radius; break;
        case ShapeKind::Capsule: extent = 0.5f * shape.height + shape.radius; break;
        case ShapeKind::Hull:
          for (Vec3 p : shape.points) extent = std::max(extent, Length(p));
          break;
        default: return true;
      }
      const float reach = 1.5f * (Length(shape.center) + extent) + 0.25f;
      const Vec3 toCentre = world.Position(collider->Id()) - origin;
      const float along = std::max(0.0f, Dot(toCentre, direction));
      if (!(Length(toCentre - direction * along) > reach)) return true;
    }
  return false;
}
}  // namespace

void GunPickUp::OnUpdate() {
  Entity* camera = playerCamera.get();
  if (!camera) return;
  // With the button hidden, only a grenade under the ray changes anything: the cast across
  // the whole level (~4 % of an autoplayed level) waits until one may be there.
  if ((!pickButton || !pickButton->ActiveSelf()) &&
      !RayMayReachAGrenade(GetEngine(), camera->Position(), Normalized(camera->Forward()), grenades_))
    return;
  FpsHit hit;
  if (!fps::Raycast(GetEngine(), camera->Position(), camera->Forward(), kShotUnlimited, ViewOwner(camera), hit))
    return;  // the sky: the button stays as it was
  // Level geometry (no object) is a surface like any other.
  if (hit.object && hit.object->CompareTag("SmokeGrenade")) {
    if (pickButton) pickButton->SetActive(true);
    // Listed once: looking at a grenade for a while must not grow the list every frame.
    if (std::none_of(guns.begin(), guns.end(), [&](const Ref<Entity>& g) { return g.get() == hit.object; }))
      guns.emplace_back(hit.object);
  } else if (pickButton) {
    pickButton->SetActive(false);
  }
}

void GunPickUp::OnButtonClick() {
  GrenadeStock* stock = GetEngine().Find<GrenadeStock>();
  // A full stock leaves the grenades lying: taking them would only lose them.
  if (stock && stock->SmokeGrenadesFull()) return;
  if (pickUpAudio) pickUpAudio->Play();
  for (auto& g : guns)
    if (Entity* e = g.get()) e->SetActive(false);
  if (stock)
    stock->SmokeGrenadeAddition();
  else
    GetEngine().LogOnce("GunPickUp/GranadeController", "GunPickUp: no live GranadeController; no smoke grenade added");
}

void GunPickUp::Reflect(ClassBuilder<GunPickUp>& c) {
  c.Field("playerCamera", &GunPickUp::playerCamera);
  c.Field("pickButton", &GunPickUp::pickButton);
  c.Field("guns", &GunPickUp::guns);
  c.Field("pickUpAudio", &GunPickUp::pickUpAudio);
  c.Op("OnButtonClick", &GunPickUp::OnButtonClick);
}

}  // namespace outpost
