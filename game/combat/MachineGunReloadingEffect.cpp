/*
 * Plays the reload sounds of the machine gun, one clip per operation. OnStart must run before the
 * others, since it fills source_, the one reference they all play through; while that is empty
 * they do nothing. The clip names come from the registered fields.
 */
#include "game/combat/MachineGunReloadingEffect.h"

#include "game/combat/ReloadSound.h"
#include "platform/audio/AudioSource.h"

namespace outpost {

void MachineGunReloadingEffect::OnStart() { source_.Reset(combat::FindWeaponSource(GetEngine(), "MachineGunReloadingEffect")); }

// Operation and field names differ here: Up plays magzineUp and down plays magzineDown. The label
// passed along is the field's, so a log entry points to the value to set.
void MachineGunReloadingEffect::Up() { combat::PlayReloadClip(source_, magzineUp, "MachineGunReloadingEffect", "magzineUp"); }
void MachineGunReloadingEffect::BulletsOut() { combat::PlayReloadClip(source_, bulletOut, "MachineGunReloadingEffect", "bulletOut"); }
void MachineGunReloadingEffect::BulletsIn() { combat::PlayReloadClip(source_, bulletIn, "MachineGunReloadingEffect", "bulletIn"); }
void MachineGunReloadingEffect::down() { combat::PlayReloadClip(source_, magzineDown, "MachineGunReloadingEffect", "magzineDown"); }
void MachineGunReloadingEffect::Ready() { combat::PlayReloadClip(source_, ready, "MachineGunReloadingEffect", "ready"); }

void MachineGunReloadingEffect::Reflect(ClassBuilder<MachineGunReloadingEffect>& c) {
  c.Field("magzineUp", &MachineGunReloadingEffect::magzineUp);
  c.Field("bulletOut", &MachineGunReloadingEffect::bulletOut);
  c.Field("bulletIn", &MachineGunReloadingEffect::bulletIn);
  c.Field("magzineDown", &MachineGunReloadingEffect::magzineDown);
  c.Field("ready", &MachineGunReloadingEffect::ready);
  c.Op("Up", &MachineGunReloadingEffect::Up);
  c.Op("BulletsOut", &MachineGunReloadingEffect::BulletsOut);
  c.Op("BulletsIn", &MachineGunReloadingEffect::BulletsIn);
  // Registered in lower case, unlike its neighbours; callers must use this exact spelling.
  c.Op("down", &MachineGunReloadingEffect::down);
  c.Op("Ready", &MachineGunReloadingEffect::Ready);
}

}  // namespace outpost
