#pragma once
// The engine's scheduler: scheduled calls of bound operations by name (Component::Invoke and
// friends) and timed sequences. Reached as `engine.Calls()`.
//
// Scheduled calls run in game time, in the order of their due time; calls due at the same
// time run in the order they were scheduled. They keep running while their object is
// inactive and end when their component is destroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SequenceScheduler.h"

namespace outpost {

class Component;
class Engine;

class Scheduler {
 public:
  explicit Scheduler(Engine& engine) : engine_(engine) {}
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Calls `op` of `target` after `delay` seconds of game time, then every `interval` seconds
  // (interval < 0: once). An operation the class does not have is logged and not scheduled.
  void Schedule(Component& target, std::string_view op, double delay, double interval);
  // Cancels `target`'s calls of `op` (every call of `target` when `op` is empty and `all`).
  void Cancel(const Component& target, std::string_view op, bool all);
  bool IsScheduled(const Component& target, std::string_view op, bool any) const;

  SequenceScheduler& Sequences() { return sequences_; }
  const SequenceScheduler& Sequences() const { return sequences_; }

 private:
  friend class Engine;
  struct Invocation {
    double due;
    double interval;  // < 0: once
    uint64_t order;
    std::weak_ptr<Component> target;
    const Component* key;  // the target's address, compared without locking
    std::string op;
    bool cancelled = false;
  };
  // Frame phase 7: the calls that are due at game time `now`.
  void RunDue(double now);

  Engine& engine_;
  SequenceScheduler sequences_;
  std::vector<Invocation> invocations_;
  std::vector<size_t> due_;  // reused by RunDue
  uint64_t order_ = 0;
};

}  // namespace outpost
