/*
 * Turns float samples into 16-bit PCM and builds sine tones through that same conversion.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>

#include "platform/core/Math.h"

namespace outpost {

int16_t AudioClip::ToPcm(float s) {
  if (!std::isfinite(s)) return 0;
  return static_cast<int16_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, s)) * 32767.0f));
}

AudioClip AudioClip::Tone(std::string name, double seconds, float hz, float amplitude) {
  AudioClip c;
  c.name = std::move(name);
  c.sampleRate = 22050;
  c.channels = 1;
  const size_t frames = seconds > 0 ? static_cast<size_t>(seconds * c.sampleRate) : 0;
  c.samples.resize(frames);
  for (size_t i = 0; i < frames; ++i)
    c.samples[i] = ToPcm(amplitude * std::sin(2.0f * kPi * hz * static_cast<float>(i) / static_cast<float>(c.sampleRate)));
  // Taken from the whole frames, not from `seconds`, so it agrees with the samples: 0.00001 s
  // gives 0 frames and length 0.
  c.length = static_cast<double>(frames) / c.sampleRate;
  return c;
}

}  // namespace outpost
