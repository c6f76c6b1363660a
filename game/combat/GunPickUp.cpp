#include "game/combat/GunPickUp.h"

#include <algorithm>

#include "game/core/GrenadeStock.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/fps/FpsQueries.h"

namespace outpost {

namespace {

// The player the camera belongs to, so the ray does not stop on the player's own colliders.
const Entity* ViewOwner(const Entity* camera) {
  for (const Entity* e = camera; e; e = e->Parent())
    if (e->CompareTag("Player")) return e;
  return camera;
}
}  // namespace

void GunPickUp::OnUpdate() {
  Entity* camera = playerCamera.get();
  if (!camera) return;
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
