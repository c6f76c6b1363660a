#pragma once
// Where the mixer state goes each frame: the sound device in the desktop build, nothing in
// headless runs. A backend only reads the state; it never changes sources.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace outpost {

struct AudioClip;

// One sounding voice: a source's clip or one of its one-shots.
struct AudioVoice {
  uint64_t sourceId = 0;        // the AudioSource's object id (voices of one source share it)
  const AudioClip* clip = nullptr;
  double time = 0;              // playback position, seconds
  float volume = 1;             // effective: source volume × one-shot volume × listener, 0 when muted
  float pitch = 1;
  bool loop = false;
  bool oneShot = false;
  float spatialBlend = 0;       // 0 2D .. 1 3D
  Vec3 position{};              // world position of the source
};

struct AudioMixState {
  float listenerVolume = 1;
  bool paused = false;
  Vec3 listenerPosition{};
  std::vector<AudioVoice> voices;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Called once a frame, after the frame's changes.
  virtual void Submit(const AudioMixState& state) = 0;
};

// Headless: keeps the last state it was given, plays nothing.
class SilentAudioBackend : public AudioBackend {
 public:
  void Submit(const AudioMixState& state) override {
    last_.listenerVolume = state.listenerVolume;
    last_.paused = state.paused;
    last_.listenerPosition = state.listenerPosition;
    last_.voices.assign(state.voices.begin(), state.voices.end());
    ++submits_;
  }
  const AudioMixState& Last() const { return last_; }
  uint64_t Submits() const { return submits_; }

 private:
  AudioMixState last_;
  uint64_t submits_ = 0;
};

}  // namespace outpost
