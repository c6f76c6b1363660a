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

  // The generator's whole state, so a replay can start from where a level started.
  struct State {
    uint64_t state = 0, inc = 0;
  };
  State GetState() const { return {state_, inc_}; }
  void SetState(State s) {
    state_ = s.state;
    inc_ = s.inc;
  }
  // Numbers drawn since the generator was made (every draw is one or more NextU32).
  uint64_t Draws() const { return draws_; }

 private:
  uint64_t state_ = 0, inc_ = 0;
  uint64_t draws_ = 0;
};

}  // namespace outpost
