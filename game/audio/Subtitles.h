#pragma once
// The subtitle line: while "a11ySubtitles" is on, the words of the newest speaking sound are
// shown as "SPEAKER: line" from the frame its voice is first heard until it ends, and for at
// least `minSeconds` so a short shout can be read. It follows the mix the audio module hands
// to the device, so a line is up exactly while its sound is, holds while the game is paused
// (the voices hold too) and shows for muted sounds as well. Switching the setting off hides
// the line at once.
#include <string>

#include "platform/core/Registry.h"

namespace outpost {

class Entity;
class Text;
struct SubtitleLine;

class Subtitles : public Component {
 public:
  void OnUpdate() override;

  Ref<Entity> box;          // shown while a line is up (the line's backdrop)
  Ref<Text> line;           // the words, "SPEAKER: line"
  float minSeconds = 1.5f;  // game time a line stays up at least

  // The line up now, "" when none (state).
  std::string shown;

  static void Reflect(ClassBuilder<Subtitles>& c);

 private:
  void Hide();
  const SubtitleLine* current_ = nullptr;
  double heardAt_ = 0;    // when the current voice was first heard, game time
  double voiceTime_ = 0;  // its playback position last frame, s: a smaller one is the sound again
  double hideAt_ = 0;     // game time the line may go once its sound has ended
};

}  // namespace outpost
