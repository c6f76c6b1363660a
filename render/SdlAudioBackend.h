#pragma once
// The sound device (SDL2): plays what the engine's audio state says — each voice's clip from
// its position, at its volume (source × one-shot × listener, 0 when muted) and pitch, looping
// or not — and nothing while the listener is paused. The engine's state is the truth: voices
// keep their own smooth cursor on the audio thread and are moved back into step when they
// drift from the engine's position by more than kResyncSeconds (a seek). A voice whose engine
// position stands still (game time stopped) holds where it is.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"

namespace outpost {
class AudioClips;
}

namespace outpost::render {

class SdlAudioBackend : public AudioBackend {
 public:
  static constexpr double kResyncSeconds = 0.15;
  static constexpr int kDeviceRate = 48000;  // Hz, stereo float

  // Opens a device: the driver SDL_AUDIODRIVER names, else each driver SDL knows until one
  // opens. nullptr (and why in `error`) when none does; the game then plays silently.
  static std::unique_ptr<SdlAudioBackend> Open(AudioClips& clips, std::string& error);
  // A backend with no device: the caller drives Mix (tests, rendering sound to a buffer).
  static std::unique_ptr<SdlAudioBackend> Detached(AudioClips& clips);
  ~SdlAudioBackend() override;

  void Submit(const AudioMixState& state) override;
  const std::string& DriverName() const { return driver_; }

  // Mixes `frames` stereo frames into `out` (the device callback; tests call it directly).
  void Mix(float* out, int frames);
  size_t VoiceCount();

 private:
  struct Voice {
    uint64_t sourceId;
    const AudioClip* key;                   // the engine's pointer, for matching
    std::shared_ptr<const AudioClip> clip;  // kept alive while the audio thread reads it
    bool oneShot;
    bool loop;
    double cursor;        // seconds into the clip
    double engineTime;    // where the engine says it is
    float pitch;
    float gain, target;   // current and wanted gain; ramps per buffer to avoid clicks
    float pan;            // -1 left .. 1 right
    bool matched;
    bool ending;          // gone from the engine's state: fading out
    bool done;            // reached its end on the device; silent until the engine ends it too
    bool frozen;          // the engine's position stood still last frame (game paused): hold
  };
  explicit SdlAudioBackend(AudioClips& clips) : clips_(clips) {}
  std::shared_ptr<const AudioClip> Hold(const AudioClip* clip);

  AudioClips& clips_;
  uint32_t device_ = 0;
  std::string driver_;
  std::mutex mutex_;
  std::vector<Voice> voices_;
  bool paused_ = false;
  std::vector<std::shared_ptr<const AudioClip>> copies_;  // replaced clips still sounding
};

}  // namespace outpost::render
