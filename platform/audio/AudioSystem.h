#pragma once
// The audio module: the clip library, the mixer, and the per-frame step. At the start of a
// frame it advances every playing source by the frame's game time (real time for sources that
// ignore the time scale) and ends what is over; at the end of the frame it hands the mixer
// state to the backend (silent unless the app sets a device one).
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

namespace outpost {

class AudioSource;
class Engine;

class AudioSystem : public EngineSystem {
 public:
  static constexpr const char* kServiceName = "audio module";
  SystemId Id() const override { return SystemId::Audio; }
  explicit AudioSystem(std::string contentDir = {});
  ~AudioSystem() override;

  AudioMixer& Mixer() { return mixer_; }
  AudioClips& Clips() { return clips_; }
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& Backend() { return *backend_; }
  // The last state handed to the backend.
  const AudioMixState& LastMix() const { return mix_; }

  void BeginFrame(Engine& engine) override;
  void EndFrame(Engine& engine) override;
  void SceneLoading(Engine& engine, Scene& scene, std::vector<std::string>& errors) override;

  // Used by AudioSource: a source that started playing is advanced from now on.
  void Track(AudioSource* source);
  size_t TrackedCount() const { return sources_.size(); }

 private:
  AudioMixer mixer_;
  AudioClips clips_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<Ref<AudioSource>> sources_;
  AudioMixState mix_;
};

// Every AudioSource of the loaded scenes, active or not (templates excluded).
std::vector<AudioSource*> FindAllAudioSources(Engine& engine, bool includeInactive = true);

}  // namespace outpost
