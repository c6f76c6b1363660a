#pragma once
// The seeded random source behind everything the game draws. A PCG32 generator with our
// own range mapping, so a seed gives the same numbers on every machine and library.
#include <cstdint>

namespace outpost {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextU32();
  // Uniform in [minInclusive, maxExclusive); returns min when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Uniform in [min, max] (both ends reachable).
  float Range(float min, float max);
  // Uniform in [0, 1].
  float Value();

 private:
  uint64_t state_ = 0, inc_ = 0;
};

}  // namespace outpost
