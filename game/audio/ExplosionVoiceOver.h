#pragma once
// A shout at an explosion: one voice line drawn at random plays once when its object first
// becomes active.
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class AudioSource;

class ExplosionVoiceOver : public Component {
 public:
  void OnStart() override;

  std::vector<std::string> VoiceOvers;  // voice lines, one drawn uniformly
  Ref<AudioSource> audioSource;         // plays the line; the object's own AudioSource when empty

  static void Reflect(ClassBuilder<ExplosionVoiceOver>& c);
};

}  // namespace outpost
