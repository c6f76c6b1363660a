#pragma once
// The shared step of the three reload sound components: the sound source of the object
// tagged "WeaponSource", and one play of a clip on it.
#include <string>

#include "platform/core/Ref.h"

namespace outpost {

class AudioSource;
class Engine;

namespace combat {

// The AudioSource of the object tagged "WeaponSource"; nullptr (logged once under `who`) without one.
AudioSource* FindWeaponSource(Engine& engine, const char* who);
// Plays `clip` once on `source`; an unset source or clip is logged once under `who`.
void PlayReloadClip(const Ref<AudioSource>& source, const std::string& clip, const char* who, const char* field);

}  // namespace combat
}  // namespace outpost
