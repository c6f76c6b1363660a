#pragma once
// Reload sounds of the machine gun model.
// Each operation plays its clip once on the sound source of the object tagged "WeaponSource";
// the weapon model's reload animation calls them at its key moments.
#include <string>

#include "platform/core/Registry.h"

namespace outpost {

class AudioSource;

class MachineGunReloadingEffect : public Component {
 public:
  void OnStart() override;

  std::string magzineUp;  // clip name
  std::string bulletOut;  // clip name
  std::string bulletIn;  // clip name
  std::string magzineDown;  // clip name
  std::string ready;  // clip name

  void Up();
  void BulletsOut();
  void BulletsIn();
  void down();
  void Ready();

  static void Reflect(ClassBuilder<MachineGunReloadingEffect>& c);

 private:
  Ref<AudioSource> source_;
};

}  // namespace outpost
