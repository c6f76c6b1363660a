/*
 * OnGun swaps the two models, checking each reference separately so a missing one does not block
 * the other.
 */
#include "game/behaviours/EnvetHandler.h"

namespace outpost {

void EnvetHandler::OnGun() {
  if (Entity* g = gun.get()) g->SetActive(true);
  if (Entity* f = fakeGun.get()) f->SetActive(false);
}

void EnvetHandler::Reflect(ClassBuilder<EnvetHandler>& c) {
  c.Field("gun", &EnvetHandler::gun);
  c.Field("fakeGun", &EnvetHandler::fakeGun);
  c.Op("OnGun", &EnvetHandler::OnGun);
}

}  // namespace outpost
