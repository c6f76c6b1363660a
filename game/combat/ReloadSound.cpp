/*
 * Finds the weapon sound source and plays reload clips on it for components that keep the
 * reference themselves.
 */
#include "game/combat/ReloadSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"

namespace outpost::combat {

AudioSource* FindWeaponSource(Engine& engine, const char* who) {
  Entity* e = engine.Objects().FindWithTag("WeaponSource");
  // The AudioSource must sit on the tagged object itself; its children are not searched.
  AudioSource* source = e ? e->GetComponent<AudioSource>() : nullptr;
  if (!source)
    engine.LogOnce(std::string(who) + "/WeaponSource",
                         std::string(who) + ": no AudioSource on an object tagged \"WeaponSource\"; reload sounds silent");
  return source;
}

void PlayReloadClip(const Ref<AudioSource>& source, const std::string& clip, const char* who, const char* field) {
  if (!source) return;  // said once when the source was looked for
  if (clip.empty()) {
    // The engine is reached through the source, which is why the source check comes first. The key
    // joins who and field, so each unset clip gets its own entry.
    source->GetEngine().LogOnce(std::string(who) + "." + field, std::string(who) + "." + field + ": no clip set; nothing played");
    return;
  }
  source->PlayOneShot(clip, 1.0f);
}

}  // namespace outpost::combat
