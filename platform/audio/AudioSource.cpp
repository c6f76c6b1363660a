/*
 * Holds the playback state of one emitter: a main clip with its clock, and a list of one-shots
 * with a clock each. Play and PlayOneShot check that the source is active, look the clip up by
 * name, store a shared pointer to it and list the source with AudioSystem. From then on
 * AudioSystem calls Advance each frame and reads the state to build its voices.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"

namespace outpost {

namespace {
// For log lines; "?" stands in when the component has no entity.
std::string PathOf(const Component& c) { return c.GetEntity() ? c.GetEntity()->Path() : std::string("?"); }
}  // namespace

void AudioSource::OnEnable() {
  if (playOnAwake && !clip.empty()) Play();
}

// A source switched off or on an object switched off falls silent.
void AudioSource::OnDisable() { Stop(); }

bool AudioSource::CanPlay(const char* what) const {
  if (IsRunning()) return true;
  LogLine(std::string("AudioSource: ") + what + " on '" + PathOf(*this) + "' ignored: the source is not active");
  return false;
}

std::shared_ptr<const AudioClip> AudioSource::Resolve(const std::string& name, const char* what) {
  if (name.empty()) {
    LogLine(std::string("AudioSource: ") + what + " on '" + PathOf(*this) + "' has no clip");
    return nullptr;
  }
  auto found = GetEngine().Get<AudioSystem>().Clips().Find(name);
  if (!found) LogLine(std::string("AudioSource: ") + what + " on '" + PathOf(*this) + "': unknown clip \"" + name + "\"");
  return found;
}

void AudioSource::EnsureTracked() {
  if (tracked_) return;
  // Track sets tracked_ itself, and AudioSystem clears it when it drops the source, so a later
  // Play lists it again.
  GetEngine().Get<AudioSystem>().Track(this);
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  auto found = Resolve(clip, "Play");
  if (!found) return;
  // Play restarts a clip that is already running, and it also lifts a pause. One-shots already
  // sounding are left alone.
  current_ = std::move(found);
  time_ = 0;
  playing_ = true;
  paused_ = false;
  EnsureTracked();
}

void AudioSource::PlayOneShot(const std::string& clipName, float oneShotVolume) {
  if (!CanPlay("PlayOneShot")) return;
  if (!std::isfinite(oneShotVolume)) {
    LogLine("AudioSource: PlayOneShot on '" + PathOf(*this) + "' ignored: volume is not a number");
    return;
  }
  auto found = Resolve(clipName, "PlayOneShot");
  if (!found) return;
  // A negative volume becomes 0, but there is no upper limit, so 2 doubles the source's volume for
  // this shot.
  oneShots_.push_back({std::move(found), oneShotVolume < 0 ? 0.0f : oneShotVolume, 0.0});
  EnsureTracked();
}

// The source stays listed until the next BeginFrame finds it idle. current_ is kept, so ClipLength
// still answers after a stop.
void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
  oneShots_.clear();
}

void AudioSource::Pause() {
  // One-shots count as playing, so a source with only one-shots can be paused too; Advance then
  // holds them as well.
  if (IsPlaying()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::SetTime(float seconds) {
  if (!std::isfinite(seconds)) return;
  // Before the first successful Play there is no clip, so the time can only be set to 0.
  const double len = current_ ? current_->length : 0;
  time_ = seconds < 0 ? 0 : (seconds > len ? len : seconds);
}

float AudioSource::ClipLength() const { return current_ ? static_cast<float>(current_->length) : 0.0f; }

void AudioSource::Advance(double seconds) {
  if (paused_ || seconds <= 0) return;
  if (playing_ && current_) {
    const double len = current_->length;
    time_ += seconds;
    if (time_ >= len) {
      if (loop && len > 0) {
        // Keeps the overshoot, so a loop stays in step: at 1.25 s in a 0.5 s clip the position
        // becomes 0.25.
        time_ = std::fmod(time_, len);
      } else if (!loop) {
        playing_ = false;
        time_ = 0;
      } else {
        time_ = 0;  // a looping clip of no length: sounds until stopped
      }
    }
  }
  for (auto& shot : oneShots_) shot.time += seconds;
  // Runs after every shot has moved on. A shot of length 0 goes at the first Advance with positive
  // time.
  std::erase_if(oneShots_, [](const OneShot& s) { return s.time >= s.clip->length; });
}

void AudioSource::Reflect(ClassBuilder<AudioSource>& c) {
  c.Field("clip", &AudioSource::clip);
  c.Field("volume", &AudioSource::volume);
  c.Field("pitch", &AudioSource::pitch);
  c.Field("loop", &AudioSource::loop);
  c.Field("mute", &AudioSource::mute);
  c.Field("playOnAwake", &AudioSource::playOnAwake);
  c.Field("spatialBlend", &AudioSource::spatialBlend);
  c.Field("ignoreTimeScale", &AudioSource::ignoreTimeScale);
  c.State("playing", &AudioSource::playing_);
  c.State("time", &AudioSource::time_);
  c.Op("Play", &AudioSource::Play);
  c.Op("Stop", &AudioSource::Stop);
  c.Op("Pause", &AudioSource::Pause);
  c.Op("UnPause", &AudioSource::UnPause);
  c.Op("PlayOneShot", &AudioSource::PlayOneShotOp);
  c.Op("SetMute", &AudioSource::SetMute);
  c.Op("SetClip", &AudioSource::SetClip);
}

}  // namespace outpost
