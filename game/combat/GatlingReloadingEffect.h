#pragma once
// Reload sounds of the Gatling gun model.
// Each operation plays its clip once on the sound source of the object tagged "WeaponSource";
// the weapon model's reload animation calls them at its key moments.
#include <string>

#include "platform/core/Registry.h"

namespace outpost {

class AudioSource;

class GatlingReloadingEffect : public Component {
 public:
  void OnStart() override;

  std::string open;  // clip name
  std::string bulletOut;  // clip name
  std::string bulletIn;  // clip name
  std::string lock_;  // clip name
  std::string ready;  // clip name

  void Open();
  void BulletsOut();
  void BulletsIn();
  void Lock();
  void Ready();

  static void Reflect(ClassBuilder<GatlingReloadingEffect>& c);

 private:
  Ref<AudioSource> source_;
};

}  // namespace outpost
