#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace outpost {

void AudioListener::SetVolume(Engine& engine, float volume) { Audio(engine).Mixer().SetListenerVolume(volume); }
float AudioListener::Volume(Engine& engine) { return Audio(engine).Mixer().ListenerVolume(); }
void AudioListener::SetPause(Engine& engine, bool paused) { Audio(engine).Mixer().SetPaused(paused); }
bool AudioListener::Pause(Engine& engine) { return Audio(engine).Mixer().Paused(); }

Vec3 AudioListener::ListenerPosition(Engine& engine) {
  AudioListener* l = engine.FindComponent<AudioListener>();
  return l && l->GetEntity() ? l->GetEntity()->Position() : Vec3{};
}

void AudioListener::Reflect(ClassBuilder<AudioListener>&) {}

}  // namespace outpost
