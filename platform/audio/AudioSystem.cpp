/*
 * Drives the playing sources and reports them to the backend. Sources enter the list through
 * Track; BeginFrame advances them and drops those that have gone idle, and EndFrame turns what is
 * left into voices and submits the mix. The tracked_ flag on each source mirrors its place in the
 * list, so the two must change together.
 */
#include "platform/audio/AudioSystem.h"

#include <cmath>

#include "platform/PlatformModules.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace outpost {

AudioSystem::AudioSystem(std::string contentDir)
    : clips_(std::move(contentDir)), backend_(std::make_unique<SilentAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // A null backend falls back to the silent one, so EndFrame and Backend() can use backend_
  // without a check.
  backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

void AudioSystem::Track(AudioSource* source) {
  if (!source || source->tracked_) return;
  source->tracked_ = true;
  sources_.emplace_back(source);
}

void AudioSystem::BeginFrame(Engine& engine) {
  const Time& t = engine.GetTime();
  const bool paused = mixer_.Paused();
  // Sources that start playing while this runs are listed at the end and wait a frame.
  const size_t count = sources_.size();
  bool dropped = false;
  for (size_t i = 0; i < count; ++i) {
    AudioSource* s = sources_[i].get();
    if (s && s->IsPlaying()) {
      // The listener's pause stops the clocks but keeps the source listed; idle sources are still
      // dropped meanwhile.
      if (paused) continue;
      // A pitch that is zero, negative or not finite gives rate 0: the sound holds its place and
      // the source stays listed.
      const float rate = std::isfinite(s->pitch) && s->pitch > 0 ? s->pitch : 0.0f;
      const double dt = s->ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime;
      s->Advance(dt * rate);
      if (s->IsPlaying()) continue;
    }
    // Without this the source's next Play would skip Track and it would never advance again.
    if (s) s->tracked_ = false;
    // Only emptied here and erased after the loop, so the indexes stay valid.
    sources_[i].Reset();
    dropped = true;
  }
  if (dropped) std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
}

void AudioSystem::EndFrame(Engine& engine) {
  mix_.listenerVolume = mixer_.ListenerVolume();
  mix_.paused = mixer_.Paused();
  mix_.listenerPosition = AudioListener::ListenerPosition(engine);
  mix_.voices.clear();
  for (const auto& ref : sources_) {
    AudioSource* s = ref.get();
    if (!s || !s->IsPlaying() || !s->GetEntity()) continue;
    AudioVoice v;
    v.sourceId = s->GetEntity()->Id();
    v.pitch = s->pitch;
    v.spatialBlend = s->spatialBlend;
    v.position = s->GetEntity()->Position();
    const float base = s->mute ? 0.0f : Clamp01(std::isfinite(s->volume) ? s->volume : 0.0f) * mix_.listenerVolume;
    if (s->playing_ && s->current_) {
      // A raw pointer is enough for the Submit call, because the source's shared pointer holds the
      // clip.
      v.clip = s->current_.get();
      v.time = s->time_;
      v.volume = base;
      v.loop = s->loop;
      v.oneShot = false;
      mix_.voices.push_back(v);
    }
    for (const auto& shot : s->oneShots_) {
      v.clip = shot.clip.get();
      v.time = shot.time;
      // With source volume 0.5, listener volume 0.5 and a one-shot volume of 2, the voice gets
      // 0.25 × 2 = 0.5.
      v.volume = base * shot.volume;
      v.loop = false;
      v.oneShot = true;
      mix_.voices.push_back(v);
    }
  }
  backend_->Submit(mix_);
}

void AudioSystem::SceneLoading(Engine&, Scene& scene, std::vector<std::string>& errors) {
  clips_.AddFromSection(scene.Section("audioClips"), errors);
}

std::vector<AudioSource*> FindAllAudioSources(Engine& engine, bool includeInactive) {
  return engine.Objects().FindComponents<AudioSource>(includeInactive);
}

}  // namespace outpost
