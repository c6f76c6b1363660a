#pragma once
// A sound emitter: one clip at a time (Play/Stop/Pause), plus any number of one-shots laid
// over it. Playback advances in game time (real time when ignoreTimeScale is set), pitch
// times as fast: a non-looping clip or a one-shot ends after length / pitch seconds, so it
// stays playing while the time scale is 0. Muting silences without stopping.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

struct AudioClip;
class AudioSystem;

class AudioSource : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  std::string clip;          // clip name in the clip library
  float volume = 1;          // 0..1
  float pitch = 1;           // playback speed; 0 holds the sound where it is
  bool loop = false;         // the clip repeats until stopped
  bool mute = false;         // silent but still advancing
  bool playOnAwake = true;   // plays the clip when enabled
  float spatialBlend = 0;    // 0 2D .. 1 3D
  bool ignoreTimeScale = false;  // advances in real time

  // Starts the clip from the beginning. An unknown clip is logged and nothing plays.
  void Play();
  void Stop();     // the clip and every one-shot
  void Pause();    // holds the clip where it is
  void UnPause();
  void PlayOneShot(const std::string& clipName, float oneShotVolume);
  void PlayOneShotOp(std::string clipName) { PlayOneShot(clipName, 1.0f); }
  void SetMute(bool m) { mute = m; }
  void SetClip(std::string name) { clip = std::move(name); }

  // The clip or a one-shot is sounding (muted counts as sounding).
  bool IsPlaying() const { return playing_ || !oneShots_.empty(); }
  bool IsClipPlaying() const { return playing_; }
  bool IsPaused() const { return paused_; }
  size_t OneShotCount() const { return oneShots_.size(); }
  float Time() const { return static_cast<float>(time_); }  // clip position, seconds
  void SetTime(float seconds);
  // The length of the current clip, seconds (0 when unknown).
  float ClipLength() const;

  static void Reflect(ClassBuilder<AudioSource>& c);

 private:
  friend class AudioSystem;
  struct OneShot {
    std::shared_ptr<const AudioClip> clip;
    float volume;
    double time;  // seconds into the clip
  };
  // Moves playback on by `seconds` of the source's clock; ends what is over.
  void Advance(double seconds);
  void EnsureTracked();

  std::shared_ptr<const AudioClip> Resolve(const std::string& name, const char* what);
  bool CanPlay(const char* what) const;

  std::shared_ptr<const AudioClip> current_;
  double time_ = 0;  // seconds into current_
  bool playing_ = false;
  bool paused_ = false;
  bool tracked_ = false;  // listed with the audio system for advancing
  std::vector<OneShot> oneShots_;
};

}  // namespace outpost
