#pragma once
// Sound data: a named clip with its length and, when synthesised or loaded, its samples.
// Headless runs may know a clip by its length only.
#include <cstdint>
#include <string>
#include <vector>

namespace outpost {

struct AudioClip {
  std::string name;
  double length = 0;           // seconds
  int sampleRate = 0;          // Hz; 0 when there are no samples
  int channels = 0;
  // Interleaved 16-bit PCM, as a WAV file holds it: half the memory of floats, and a level's
  // clips (some 140 s of synthesised sound) are a large share of what the window build keeps.
  std::vector<int16_t> samples;

  bool HasSamples() const { return !samples.empty(); }
  float Sample(size_t i) const { return static_cast<float>(samples[i]) * (1.0f / 32768.0f); }
  // -1..1 to the stored form (clamped; not finite reads as silence).
  static int16_t ToPcm(float s);
  // A sine tone (test sounds, placeholders): `seconds` long at `hz`, mono, 22050 Hz.
  static AudioClip Tone(std::string name, double seconds, float hz, float amplitude = 0.5f);
};

}  // namespace outpost
