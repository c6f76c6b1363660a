/*
 * Gives the player's weapons their sounds from the clips table. Shots arrive as OnFired events
 * subscribed in OnStart, while reloads are noticed by polling the holder each frame.
 */
#include "game/combat/PlayerGunSounds.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/fps/WeaponHolder.h"

namespace outpost {

void PlayerGunSounds::OnStart() {
  auto* holder = GetComponentInChildren<WeaponHolder>(true);
  if (!holder) {
    GetEngine().LogOnce("PlayerGunSounds/" + GetEntity()->Path(),
                        "PlayerGunSounds: " + GetEntity()->Path() + " has no WeaponHolder; the weapons are silent");
    return;
  }
  holder->OnFired.Subscribe(this, [this](std::string weapon) {
    if (const WeaponClips* c = ClipsOf(weapon)) Play(c->shot);
  });
}

void PlayerGunSounds::OnUpdate() {
  auto* holder = GetComponentInChildren<WeaponHolder>(true);
  const bool reloading = holder && holder->IsReloading();
  // Only the change from not reloading to reloading plays the clip, so a reload lasting many
  // frames sounds once. A true value also implies that holder is not null.
  if (reloading && !wasReloading_)
    if (const WeaponClips* c = ClipsOf(holder->CurrentWeaponName())) Play(c->reload);
  wasReloading_ = reloading;
}

// The first matching entry wins if a weapon is listed twice. The pointer refers into clips, so use
// it at once and do not keep it.
const WeaponClips* PlayerGunSounds::ClipsOf(const std::string& weapon) const {
  for (const WeaponClips& c : clips)
    if (c.weapon == weapon) return &c;
  return nullptr;
}

void PlayerGunSounds::Play(const std::string& clip) {
  if (clip.empty()) return;
  if (AudioSource* s = source.get()) s->PlayOneShot(clip, volume);
}

void PlayerGunSounds::Reflect(ClassBuilder<PlayerGunSounds>& c) {
  c.Field("source", &PlayerGunSounds::source);
  c.Field("clips", &PlayerGunSounds::clips);
  c.Field("volume", &PlayerGunSounds::volume);
}

}  // namespace outpost
