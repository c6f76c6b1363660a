/*
 * Passes control between nested sequences and hands their waits to the scheduler. A child shares
 * its parent's scheduler and id, so the scheduler sees one sequence whose leaf changes as children
 * start and finish.
 */
#include "platform/core/Sequence.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SequenceScheduler.h"

namespace outpost {

coro::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.parent) {
    if (p.scheduler) p.scheduler->SetLeaf(p.id, p.parent);
    return p.parent;
  }
  // With no parent to resume, control returns to whoever resumed this sequence.
  return coro::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  // The exception ends here: the coroutine still reaches its final suspend, so an awaiting parent
  // goes on as if the child had finished.
  LogLine("Sequence: stopped by an exception: " + what);
}

coro::coroutine_handle<> Sequence::await_suspend(Handle awaiting) noexcept {
  auto& child = handle_.promise();
  child.scheduler = awaiting.promise().scheduler;
  child.id = awaiting.promise().id;
  child.parent = awaiting;
  if (child.scheduler) child.scheduler->SetLeaf(child.id, handle_);
  return handle_;
}

void Wait::await_suspend(Sequence::Handle h) const {
  // Without a scheduler no wait is registered and the sequence just stays suspended.
  if (auto* s = h.promise().scheduler) s->WaitGame(h.promise().id, seconds);
}

void WaitRealtime::await_suspend(Sequence::Handle h) const {
  if (auto* s = h.promise().scheduler) s->WaitReal(h.promise().id, seconds);
}

void NextFrame::await_suspend(Sequence::Handle h) const {
  if (auto* s = h.promise().scheduler) s->WaitFrame(h.promise().id);
}

void WaitUntil::await_suspend(Sequence::Handle h) {
  if (auto* s = h.promise().scheduler) s->WaitCondition(h.promise().id, std::move(condition));
}

}  // namespace outpost
