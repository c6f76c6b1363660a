#pragma once
// Timed sequences: coroutines owned by a component, resumed by the engine's frame loop.
//
//   Sequence Blink() {
//     marker->SetActive(true);
//     co_await Wait(0.5f);          // game time: stops while the time scale is 0
//     marker->SetActive(false);
//     co_await WaitRealtime(0.05f); // real time: runs on a paused game
//   }
//
// A sequence runs synchronously from StartSequence() to its first wait. A wait always ends
// in a later frame than the one it began in. A sequence may co_await another Sequence,
// which then runs as part of it.
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/core/Coroutine.h"

namespace outpost {

class SequenceScheduler;

struct SequenceId {
  uint32_t slot = 0;
  uint32_t generation = 0;  // 0 never names a sequence
  bool operator==(const SequenceId&) const = default;
  explicit operator bool() const { return generation != 0; }
};

class [[nodiscard]] Sequence {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    coro::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    SequenceScheduler* scheduler = nullptr;
    SequenceId id;
    Handle parent;  // the sequence that awaits this one, if any
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Sequence() { Reset(); }

  Handle Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return static_cast<bool>(handle_); }

  // Awaiting a sequence runs it as a step of the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  coro::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Waits `seconds` of game time (scaled; frozen at time scale 0).
struct Wait {
  double seconds;
  explicit Wait(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits `seconds` of real time (unaffected by the time scale).
struct WaitRealtime {
  double seconds;
  explicit WaitRealtime(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits until the next frame's sequence phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Checks `condition` once per frame (from the next frame on) and goes on when it holds.
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return condition(); }
  void await_suspend(Sequence::Handle h);
  void await_resume() const noexcept {}
};

}  // namespace outpost
