#pragma once
// Reload sounds of a weapon model. Each operation plays its clip once on the sound source of
// the object tagged "WeaponSource"; the model's reload animation calls them at its key
// moments. One class serves the three models, each registered under its own name with its
// own field and operation names, which animations and scenes use (misspellings included).
// All have bulletOut/BulletsOut, bulletIn/BulletsIn and ready/Ready; the first and fourth step:
//
//   GatlingReloadingEffect        open/Open       lock_/Lock
//   GreanadeLauncherReloadEffect  open/Open       close/Close
//   MachineGunReloadingEffect     magzineUp/Up    magzineDown/down
#include <string>

#include "platform/core/Registry.h"

namespace outpost {

class AudioSource;

class ReloadSoundEffect : public Component {
 public:
  void OnStart() override;

  // The clips of the five steps, in the order the animation plays them.
  std::string first;      // the magazine or breech opens
  std::string bulletOut;
  std::string bulletIn;
  std::string last;       // it closes or locks
  std::string ready;

  void First();
  void BulletsOut();
  void BulletsIn();
  void Last();
  void Ready();

  // The fields and operations of the weapon model the class is being registered for (its
  // name: GatlingReloadingEffect, GreanadeLauncherReloadEffect or MachineGunReloadingEffect).
  static void ReflectModel(ClassBuilder<ReloadSoundEffect>& c);

 private:
  void Play(int step);
  Ref<AudioSource> source_;
};

}  // namespace outpost
