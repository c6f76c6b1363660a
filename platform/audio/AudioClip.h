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
  std::vector<float> samples;  // interleaved, -1..1

  bool HasSamples() const { return !samples.empty(); }
  // A sine tone (test sounds, placeholders): `seconds` long at `hz`, mono, 22050 Hz.
  static AudioClip Tone(std::string name, double seconds, float hz, float amplitude = 0.5f);
};

}  // namespace outpost
