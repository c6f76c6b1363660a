#pragma once
// Reveals objects one after another with a sound each, inside a staged scene: whenever it is
// enabled it hides every entry's object, then shows them in list order, each after its own
// wait (game time), playing its clip on this object's audio source.
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class AudioSource;

// One step of the reveal; the names are the ones scene data uses.
struct sequence {
  Ref<Entity> _g;        // the object shown
  float _time = 0.1f;    // seconds of game time before it shows
  std::string _audio;    // clip played when it shows; empty plays none

  static void Reflect(RecordBuilder<sequence>& r);
};

class SequenceActivator : public Component {
 public:
  void OnEnable() override;

  std::vector<sequence> _sequence;

  static void Reflect(ClassBuilder<SequenceActivator>& c);

 private:
  Sequence Reveal();
  Ref<AudioSource> source_;  // looked up when enabled
};

}  // namespace outpost
