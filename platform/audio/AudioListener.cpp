/*
 * Forwards volume and pause to the mixer owned by AudioSystem, so both are engine-wide rather than
 * per listener. Only the position comes from a component in the scene.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"

namespace outpost {

void AudioListener::SetVolume(Engine& engine, float volume) { engine.Get<AudioSystem>().Mixer().SetListenerVolume(volume); }
float AudioListener::Volume(Engine& engine) { return engine.Get<AudioSystem>().Mixer().ListenerVolume(); }
void AudioListener::SetPause(Engine& engine, bool paused) { engine.Get<AudioSystem>().Mixer().SetPaused(paused); }
bool AudioListener::Pause(Engine& engine) { return engine.Get<AudioSystem>().Mixer().Paused(); }

Vec3 AudioListener::ListenerPosition(Engine& engine) {
  // Searched for on each call instead of being stored, so no pointer to a removed listener is kept
  // here.
  AudioListener* l = engine.Objects().FindComponent<AudioListener>();
  return l && l->GetEntity() ? l->GetEntity()->Position() : Vec3{};
}

void AudioListener::Reflect(ClassBuilder<AudioListener>&) {}

}  // namespace outpost
