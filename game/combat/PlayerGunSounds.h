#pragma once
// The sound of the player's own weapons: each shot plays the clip of the weapon fired (so
// each gun sounds like itself), and each reload the weapon's reload clip, on the player's
// weapon source.
#include <string>
#include <vector>

#include "platform/core/Codec.h"
#include "platform/core/Registry.h"

namespace outpost {

class AudioSource;

struct WeaponClips {
  std::string weapon;  // the framework's weapon name
  std::string shot;    // played at each shot
  std::string reload;  // played when a reload starts; empty: none

  static void Reflect(RecordBuilder<WeaponClips>& r) {
    r.Field("weapon", &WeaponClips::weapon);
    r.Field("shot", &WeaponClips::shot);
    r.Field("reload", &WeaponClips::reload);
  }
};

class PlayerGunSounds : public Component {
 public:
  void OnStart() override;
  void OnUpdate() override;

  Ref<AudioSource> source;          // plays the clips
  std::vector<WeaponClips> clips;   // by weapon; a weapon not listed is silent
  float volume = 0.8f;

  static void Reflect(ClassBuilder<PlayerGunSounds>& c);

 private:
  const WeaponClips* ClipsOf(const std::string& weapon) const;
  void Play(const std::string& clip);
  bool wasReloading_ = false;
};

}  // namespace outpost
