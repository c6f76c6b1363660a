/*
 * Plays the reload clips of one weapon model. The start step finds the sound source and keeps it,
 * and each operation hands that source and its own clip name to a shared helper, so an operation
 * has no source to play on before the start step has run.
 */
#include "game/combat/GatlingReloadingEffect.h"

#include "game/combat/ReloadSound.h"
#include "platform/audio/AudioSource.h"

namespace outpost {

void GatlingReloadingEffect::OnStart() { source_.Reset(combat::FindWeaponSource(GetEngine(), "GatlingReloadingEffect")); }

// The last two texts name the class and the clip's field; keep them in step with the member
// passed.
void GatlingReloadingEffect::Open() { combat::PlayReloadClip(source_, open, "GatlingReloadingEffect", "open"); }
void GatlingReloadingEffect::BulletsOut() { combat::PlayReloadClip(source_, bulletOut, "GatlingReloadingEffect", "bulletOut"); }
void GatlingReloadingEffect::BulletsIn() { combat::PlayReloadClip(source_, bulletIn, "GatlingReloadingEffect", "bulletIn"); }
void GatlingReloadingEffect::Lock() { combat::PlayReloadClip(source_, lock_, "GatlingReloadingEffect", "lock_"); }
void GatlingReloadingEffect::Ready() { combat::PlayReloadClip(source_, ready, "GatlingReloadingEffect", "ready"); }

// Clip fields and operations are registered under separate names, some differing only in case:
// "open" is the clip name, "Open" the call that plays it.
void GatlingReloadingEffect::Reflect(ClassBuilder<GatlingReloadingEffect>& c) {
  c.Field("open", &GatlingReloadingEffect::open);
  c.Field("bulletOut", &GatlingReloadingEffect::bulletOut);
  c.Field("bulletIn", &GatlingReloadingEffect::bulletIn);
  c.Field("lock_", &GatlingReloadingEffect::lock_);
  c.Field("ready", &GatlingReloadingEffect::ready);
  c.Op("Open", &GatlingReloadingEffect::Open);
  c.Op("BulletsOut", &GatlingReloadingEffect::BulletsOut);
  c.Op("BulletsIn", &GatlingReloadingEffect::BulletsIn);
  c.Op("Lock", &GatlingReloadingEffect::Lock);
  c.Op("Ready", &GatlingReloadingEffect::Ready);
}

}  // namespace outpost
