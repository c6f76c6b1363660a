#pragma once
// Heap allocations counted in the benchmark binary, which replaces the global operator new
// and delete with counting versions (HeapCount.cpp). Memory a C library takes with malloc
// itself (SQLite, Bullet, Recast) is not counted.
#include <cstdint>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace outpost {

// Calls of operator new (every form) since the process started.
uint64_t HeapAllocations();

// With OUTPOST_ALLOC_SITES=1 in the environment, the call stacks of the allocations made
// while recording is on are counted, and PrintAllocSites writes the `top` most frequent to
// standard error (as module+offset, for addr2line) and forgets them. Without it both do
// nothing.
void RecordAllocSites(bool on);
void PrintAllocSites(const char* title, size_t top);

// Records the allocations of each frame: from the end of one frame to the end of the next,
// so what runs between frames (a test driver's checks) counts with the frame after it.
// Add it to an engine with AddSystem and remove it before it goes.
class FrameAllocProbe : public EngineSystem {
 public:
  struct Frame {
    double time;  // game time at the frame's end
    uint64_t allocations;
  };
  explicit FrameAllocProbe(size_t reserveFrames = 200000) { frames.reserve(reserveFrames); }
  void EndFrame(Engine& engine) override;

  std::vector<Frame> frames;

 private:
  uint64_t last_ = 0;
  bool started_ = false;
};

// Mean, median and largest allocations of the frames whose game time lies in [from, to].
struct AllocFigures {
  double mean = 0, median = 0, max = 0, frames = 0;
};
AllocFigures FrameAllocFigures(const std::vector<FrameAllocProbe::Frame>& frames, double from, double to);

}  // namespace outpost
