/*
 * Plays the reload sounds of one weapon model, one clip per operation. OnStart looks up the shared
 * sound source and keeps it in source_, and the operations hand that reference with their own clip
 * name to PlayReloadClip, so OnStart has to run first. With no source found, source_ stays empty
 * and each operation returns without a sound.
 */
#include "game/combat/GreanadeLauncherReloadEffect.h"

#include "game/combat/ReloadSound.h"
#include "platform/audio/AudioSource.h"

namespace outpost {

void GreanadeLauncherReloadEffect::OnStart() { source_.Reset(combat::FindWeaponSource(GetEngine(), "GreanadeLauncherReloadEffect")); }

// The last two arguments only label the log line for an unset clip, so they should match the class
// and field names.
void GreanadeLauncherReloadEffect::Open() { combat::PlayReloadClip(source_, open, "GreanadeLauncherReloadEffect", "open"); }
void GreanadeLauncherReloadEffect::BulletsOut() { combat::PlayReloadClip(source_, bulletOut, "GreanadeLauncherReloadEffect", "bulletOut"); }
void GreanadeLauncherReloadEffect::BulletsIn() { combat::PlayReloadClip(source_, bulletIn, "GreanadeLauncherReloadEffect", "bulletIn"); }
void GreanadeLauncherReloadEffect::Close() { combat::PlayReloadClip(source_, close, "GreanadeLauncherReloadEffect", "close"); }
void GreanadeLauncherReloadEffect::Ready() { combat::PlayReloadClip(source_, ready, "GreanadeLauncherReloadEffect", "ready"); }

void GreanadeLauncherReloadEffect::Reflect(ClassBuilder<GreanadeLauncherReloadEffect>& c) {
  c.Field("open", &GreanadeLauncherReloadEffect::open);
  c.Field("bulletOut", &GreanadeLauncherReloadEffect::bulletOut);
  c.Field("bulletIn", &GreanadeLauncherReloadEffect::bulletIn);
  c.Field("close", &GreanadeLauncherReloadEffect::close);
  c.Field("ready", &GreanadeLauncherReloadEffect::ready);
  // Operations are reached by these strings, so renaming one breaks callers that use the name.
  c.Op("Open", &GreanadeLauncherReloadEffect::Open);
  c.Op("BulletsOut", &GreanadeLauncherReloadEffect::BulletsOut);
  c.Op("BulletsIn", &GreanadeLauncherReloadEffect::BulletsIn);
  c.Op("Close", &GreanadeLauncherReloadEffect::Close);
  c.Op("Ready", &GreanadeLauncherReloadEffect::Ready);
}

}  // namespace outpost
