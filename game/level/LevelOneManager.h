#pragma once
// A scripted first-person intro: hides the gameplay until the intro's animation hands over,
// and answers the animation's calls by name.
#include <string>

#include "platform/core/Registry.h"

namespace outpost {

class AudioSource;

class LevelOneManager : public Component {
 public:
  void OnStart() override;

  Ref<Entity> jack;             // the intro character (Animator)
  Ref<Entity> PathAnimator;     // the first-person camera path, shown on the hand-over
  Ref<Entity> UI, player, targets, grenade;  // hidden while the intro plays
  Ref<AudioSource> source;
  std::string breathigSound;    // clip name (kept as scene data spells it)
  std::string jumpSoundEffect;  // clip name

  void TriggerIdleAnimation();
  void SwitchToFirstPerson();
  void PlayBreathingSoundEffect();
  void JumpOnFloorSoundEffect();

  static void Reflect(ClassBuilder<LevelOneManager>& c);
};

}  // namespace outpost
