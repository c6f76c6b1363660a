#pragma once
// Engine-wide audio state: the listener volume and pause. Reached through
// engine.Get<AudioSystem>().Mixer() or the AudioListener statics.
namespace outpost {

class AudioMixer {
 public:
  // Held within 0..1; a value that is not a number is logged and ignored.
  void SetListenerVolume(float volume);
  float ListenerVolume() const { return listenerVolume_; }
  // Paused: no source advances (the game's own pause is the time scale; this is the
  // listener's pause, used while the application is in the background).
  void SetPaused(bool paused) { paused_ = paused; }
  bool Paused() const { return paused_; }

 private:
  float listenerVolume_ = 1;
  bool paused_ = false;
};

}  // namespace outpost
