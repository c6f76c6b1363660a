#pragma once
// Simple clip playback without a state machine: one clip (or one of a few named clips) that
// plays, loops or stops. Advanced by the animator system in game time.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Codec.h"
#include "platform/core/Registry.h"

namespace outpost {

struct NamedClip {
  std::string name;
  float length = 1;  // seconds
  bool loop = false;

  static void Reflect(RecordBuilder<NamedClip>& r);
};

class ClipPlayer : public Component {
  friend class AnimatorSystem;

 public:
  void OnEnable() override;
  void OnDisable() override;

  std::string clip;              // the default clip
  float length = 1;              // its length, seconds
  bool loop = false;
  bool playAutomatically = true;  // plays the default clip when enabled
  std::vector<NamedClip> clips;  // further clips for Play(name)

  void Play();                       // the default clip from its start
  // A named clip (the default one or one of `clips`); an unknown name is logged and ignored.
  void PlayClip(std::string name);
  void Stop();
  bool IsPlaying() const { return playing_; }
  bool IsPlaying(std::string_view name) const { return playing_ && playingName_ == name; }
  // The length of the clip playing, or of the default clip when none plays; seconds.
  float Length() const;
  float Time() const { return static_cast<float>(time_); }
  const std::string& PlayingClip() const { return playingName_; }

  void Advance(double seconds);

  static void Reflect(ClassBuilder<ClipPlayer>& c);

 private:
  void EnsureTracked();
  bool playing_ = false;
  bool tracked_ = false;
  bool playingLoop_ = false;
  std::string playingName_;
  float playingLength_ = 0;
  double time_ = 0;
};

}  // namespace outpost
