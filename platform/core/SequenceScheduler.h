#pragma once
// Owns every running timed sequence and resumes them when their waits are over. Stopping a
// sequence destroys its coroutine frame (its locals' destructors run); a sequence that is
// stopped while it is running is destroyed as soon as it reaches its next wait.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Sequence.h"

namespace outpost {

class Component;

class SequenceScheduler {
 public:
  SequenceScheduler() = default;
  ~SequenceScheduler();
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;

  // Runs the sequence up to its first wait. Returns an empty id when it finished at once.
  SequenceId Start(Sequence sequence, Component* owner);
  void Stop(SequenceId id);
  bool IsRunning(SequenceId id) const;
  size_t LiveCount() const { return live_; }

  // The frame's sequence phase: resumes every sequence whose wait is over.
  void RunDue(double gameTime, double realTime, uint64_t frame);

  // Called by the awaitables.
  void WaitGame(SequenceId id, double seconds);
  void WaitReal(SequenceId id, double seconds);
  void WaitFrame(SequenceId id);
  void WaitCondition(SequenceId id, std::function<bool()> condition);
  // Where the running child of a sequence is, so the scheduler resumes the innermost step.
  void SetLeaf(SequenceId id, coro::coroutine_handle<> leaf);

  double GameTime() const { return gameTime_; }
  double RealTime() const { return realTime_; }
  // The engine brackets each frame: waits begun inside frame N end from frame N + 1 on;
  // waits begun between frames (start-up, tests, the console) end in the next frame.
  void SetClocks(double gameTime, double realTime, uint64_t frame) {
    gameTime_ = gameTime;
    realTime_ = realTime;
    frame_ = static_cast<int64_t>(frame);
    inFrame_ = true;
  }
  void EndFrame() { inFrame_ = false; }

 private:
  struct Record {
    Sequence::Handle root;
    coro::coroutine_handle<> leaf;
    Component* owner = nullptr;
    uint32_t generation = 0;
    bool running = false;
    bool stopRequested = false;
    std::function<bool()> condition;
  };
  struct Timer {
    double due;
    uint64_t order;  // ties resume in the order the waits began
    int64_t frame;  // the frame the wait began in
    SequenceId id;
  };
  struct Later {
    bool operator()(const Timer& a, const Timer& b) const {
      return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
  };

  Record* Find(SequenceId id);
  const Record* Find(SequenceId id) const;
  void Resume(SequenceId id);
  void Free(SequenceId id);
  void RunHeap(std::vector<Timer>& heap, double now);

  std::vector<Record> records_;
  std::vector<uint32_t> freeSlots_;
  std::vector<Timer> gameTimers_, realTimers_;
  std::vector<Timer> deferred_;
  int64_t Stamp() const { return inFrame_ ? frame_ : frame_ - 1; }

  std::vector<std::pair<SequenceId, int64_t>> nextFrame_, nextFrameSwap_;
  std::vector<std::pair<SequenceId, int64_t>> conditions_, conditionsSwap_;
  uint64_t order_ = 0;
  int64_t frame_ = 0;
  bool inFrame_ = false;
  double gameTime_ = 0, realTime_ = 0;
  size_t live_ = 0;
};

}  // namespace outpost
