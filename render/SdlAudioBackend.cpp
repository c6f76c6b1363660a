/*
 * Plays the engine's voices through an SDL audio device. Each Submit merges a snapshot of the
 * wanted voices into voices_, matching them to those already playing and marking the rest as
 * ending. Mix, called from SDL's audio thread, resamples and sums them, and drops an ending voice
 * once it has faded or run out. Both take mutex_, since they share voices_ and paused_. Open tries
 * drivers in turn until a device opens, while Detached opens none.
 */
#include "render/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/audio/AudioClips.h"
#include "platform/core/Log.h"

namespace outpost::render {

namespace {

void Callback(void* user, Uint8* stream, int bytes) {
  // A frame is two floats, 8 bytes, so 8192 bytes make 1024 frames.
  static_cast<SdlAudioBackend*>(user)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

uint32_t TryOpen(SdlAudioBackend* self, std::string& error) {
  SDL_AudioSpec want{}, have{};
  want.freq = SdlAudioBackend::kDeviceRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // about 21 ms a buffer
  want.callback = Callback;
  want.userdata = self;
  // The final 0 allows no format changes: SDL converts if the hardware differs, so Mix can count
  // on stereo floats at kDeviceRate.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) error = SDL_GetError();
  return id;
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(AudioClips& clips, std::string& error) {
  std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend(clips));
  const char* chosen = std::getenv("SDL_AUDIODRIVER");
  std::vector<std::string> drivers;
  if (chosen && *chosen) {
    drivers.push_back(chosen);
  } else {
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
      std::string name = SDL_GetAudioDriver(i);
      // These two open anywhere but play nothing audible; they are only used when asked for.
      if (name != "dummy" && name != "disk") drivers.push_back(name);
    }
  }
  std::string why;
  for (const std::string& d : drivers) {
    if (SDL_AudioInit(d.c_str()) != 0) {
      why += d + ": " + SDL_GetError() + "; ";
      continue;
    }
    std::string e;
    b->device_ = TryOpen(b.get(), e);
    if (b->device_) {
      b->driver_ = d;
      // SDL opens devices paused; the callback starts running only from here.
      SDL_PauseAudioDevice(b->device_, 0);
      return b;
    }
    why += d + ": " + e + "; ";
    SDL_AudioQuit();
  }
  error = why.empty() ? "no audio drivers" : why;
  return nullptr;
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Detached(AudioClips& clips) {
  return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(clips));
}

SdlAudioBackend::~SdlAudioBackend() {
  if (device_) {
    // Closing stops the callback before the voices and mutex it uses are destroyed.
    SDL_CloseAudioDevice(device_);
    SDL_AudioQuit();
  }
}

size_t SdlAudioBackend::VoiceCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return voices_.size();
}

// Compares addresses, not just names, because the library may now hold a different clip under the
// same name.
std::shared_ptr<const AudioClip> SdlAudioBackend::Hold(const AudioClip* clip) {
  if (!clip) return nullptr;
  auto current = clips_.Find(clip->name);
  if (current.get() == clip) return current;
  for (auto& c : copies_)
    if (c.get() == clip) return c;
  // Replaced in the library while still sounding: the engine keeps it alive for this frame;
  // a copy keeps it alive for the audio thread.
  auto copy = std::make_shared<const AudioClip>(*clip);
  return copy;
}

void SdlAudioBackend::Submit(const AudioMixState& state) {
  // Short: the audio thread waits for this merge.
  std::lock_guard<std::mutex> lock(mutex_);
  paused_ = state.paused;
  for (Voice& v : voices_) v.matched = false;
  for (const AudioVoice& in : state.voices) {
    if (!in.clip || !in.clip->HasSamples() || in.clip->sampleRate <= 0 || in.clip->channels <= 0) continue;
    float pan = 0, gain = std::isfinite(in.volume) ? Clamp01(in.volume) : 0.0f;
    if (in.spatialBlend > 0) {
      Vec3 d = in.position - state.listenerPosition;
      float dist = Length(d);
      // At blend 0.5 and 30 m the factor is 0.5 + 0.5 * 10 / 40 = 0.625.
      float blend = Clamp01(in.spatialBlend);
      // Quieter with distance (half at 10 m), panned by side; the listener faces +Z.
      gain *= 1 - blend + blend * (10.0f / (10.0f + dist));
      if (dist > 0.01f) pan = blend * Clamp(d.x / dist, -1.0f, 1.0f) * 0.8f;
    }
    Voice* best = nullptr;
    double bestDiff = 1e9;
    for (Voice& v : voices_) {
      // Skipping matched voices keeps two sounds of one clip from the same source apart; the
      // nearest time decides between them.
      if (v.matched || v.ending || v.sourceId != in.sourceId || v.key != in.clip || v.oneShot != in.oneShot) continue;
      double diff = std::fabs(v.engineTime - in.time);
      if (diff < bestDiff) {
        bestDiff = diff;
        best = &v;
      }
    }
    double len = in.clip->length > 0 ? in.clip->length : 0;
    // Time running backwards means a restart, which needs a new voice. A loop may step back by up
    // to its length: from 1.9 to 0.1 in a 2 s loop still continues.
    if (best && best->engineTime <= in.time + 1e-6 + (in.loop ? len : 0)) {
      best->matched = true;
      best->frozen = in.time == best->engineTime;
      double drift = best->cursor - in.time;
      // Takes the short way round the loop: cursor 0.05 against time 1.95 in a 2 s loop is a drift
      // of 0.1, not -1.9.
      if (in.loop && len > 0) drift = std::remainder(drift, len);
      if (std::fabs(drift) > kResyncSeconds) {
        best->cursor = in.time;
        best->done = false;
      }
      best->engineTime = in.time;
      best->pitch = std::isfinite(in.pitch) ? std::max(0.0f, in.pitch) : 1.0f;
      best->target = gain;
      best->pan = pan;
      best->loop = in.loop;
      continue;
    }
    Voice v{in.sourceId, in.clip, Hold(in.clip), in.oneShot, in.loop, in.time, in.time,
            std::isfinite(in.pitch) ? std::max(0.0f, in.pitch) : 1.0f, 0.0f, gain, pan, true, false, false, false};
    // A sound that starts now starts at full level; one joined late fades in.
    if (in.time < 0.03) v.gain = gain;
    voices_.push_back(std::move(v));
  }
  for (Voice& v : voices_)
    if (!v.matched) {
      // Not erased here, so Mix can ramp the voice to silence instead of cutting it with a click.
      v.ending = true;
      v.target = 0;
    }
  copies_.clear();
  for (Voice& v : voices_)
    if (v.clip && clips_.Find(v.clip->name) != v.clip) copies_.push_back(v.clip);
}

void SdlAudioBackend::Mix(float* out, int frames) {
  std::memset(out, 0, static_cast<size_t>(frames) * 2 * sizeof(float));
  std::lock_guard<std::mutex> lock(mutex_);
  if (paused_) return;
  const double dt = 1.0 / kDeviceRate;
  for (Voice& v : voices_) {
    // A frozen voice that is ending still has to pass through, or it would never fade out and be
    // erased.
    if (v.done || (v.frozen && !v.ending)) continue;
    const AudioClip& c = *v.clip;
    const size_t channels = static_cast<size_t>(c.channels);
    const size_t count = c.samples.size() / channels;
    if (count == 0) {
      v.done = true;
      continue;
    }
    const double len = static_cast<double>(count) / c.sampleRate;
    // The gain moves in equal steps across the buffer, so volume changes don't click.
    float g = v.gain, step = (v.target - v.gain) / static_cast<float>(frames);
    // Pan 0.8 gives left 0.2 and right 1; centred, both stay at 1.
    float left = std::min(1.0f, 1.0f - v.pan), right = std::min(1.0f, 1.0f + v.pan);
    for (int i = 0; i < frames; ++i) {
      g += step;
      if (v.cursor >= len) {
        if (v.loop && len > 0) {
          v.cursor = std::fmod(v.cursor, len);
        } else {
          v.done = true;
          break;
        }
      }
      double pos = v.cursor * c.sampleRate;
      size_t i0 = static_cast<size_t>(pos);
      if (i0 >= count) i0 = count - 1;
      // The last sample blends into the first when looping, otherwise into itself.
      size_t i1 = i0 + 1 < count ? i0 + 1 : (v.loop ? 0 : i0);
      float frac = static_cast<float>(pos - static_cast<double>(i0));
      float l = c.Sample(i0 * channels) * (1 - frac) + c.Sample(i1 * channels) * frac;
      float r = channels > 1 ? c.Sample(i0 * channels + 1) * (1 - frac) + c.Sample(i1 * channels + 1) * frac : l;
      out[2 * i] += l * g * left;
      out[2 * i + 1] += r * g * right;
      v.cursor += dt * v.pitch;
    }
    v.gain = v.target;
  }
  // A finished voice stays until Submit marks it as ending, so a snapshot still listing it finds a
  // match instead of starting it again.
  std::erase_if(voices_, [](const Voice& v) { return v.ending && (v.done || v.gain <= 0.0001f); });
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace outpost::render
