#pragma once
// Reload sounds of the grenade launcher model (the class name keeps its misspelling: animations call it).
// Each operation plays its clip once on the sound source of the object tagged "WeaponSource";
// the weapon model's reload animation calls them at its key moments.
#include <string>

#include "platform/core/Registry.h"

namespace outpost {

class AudioSource;

class GreanadeLauncherReloadEffect : public Component {
 public:
  void OnStart() override;

  std::string open;  // clip name
  std::string bulletOut;  // clip name
  std::string bulletIn;  // clip name
  std::string close;  // clip name
  std::string ready;  // clip name

  void Open();
  void BulletsOut();
  void BulletsIn();
  void Close();
  void Ready();

  static void Reflect(ClassBuilder<GreanadeLauncherReloadEffect>& c);

 private:
  Ref<AudioSource> source_;
};

}  // namespace outpost
