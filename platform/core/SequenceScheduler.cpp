/*
 * Keeps coroutine sequences in reusable slots and resumes each one when its wait is over. Start
 * takes over the coroutine handle and runs it to its first wait; the Wait functions then file its
 * id with a frame stamp. Once a frame RunDue goes through next-frame waits, game timers, real
 * timers and conditions, in that order. The wait lists hold ids, not pointers, so stopping a
 * sequence leaves its entries behind and Find turns them away later by their generation.
 */
#include "platform/core/SequenceScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"

namespace outpost {

SequenceScheduler::~SequenceScheduler() {
  for (auto& r : records_)
    if (r.root) r.root.destroy();
}

SequenceScheduler::Record* SequenceScheduler::Find(SequenceId id) {
  if (!id || id.slot >= records_.size()) return nullptr;
  Record& r = records_[id.slot];
  // Free raises the generation, so an old id misses: once slot 3 is freed at generation 5 it holds
  // 6, and id {3, 5} finds nothing even after the slot is reused.
  return (r.root && r.generation == id.generation) ? &r : nullptr;
}

const SequenceScheduler::Record* SequenceScheduler::Find(SequenceId id) const {
  return const_cast<SequenceScheduler*>(this)->Find(id);
}

bool SequenceScheduler::IsRunning(SequenceId id) const { return Find(id) != nullptr; }

SequenceId SequenceScheduler::Start(Sequence sequence, Component* owner) {
  Sequence::Handle h = sequence.Release();
  if (!h) return {};
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(records_.size());
    records_.emplace_back();
  }
  Record& r = records_[slot];
  if (++r.generation == 0) r.generation = 1;
  r.root = h;
  r.leaf = h;
  r.owner = owner;
  r.running = false;
  r.stopRequested = false;
  SequenceId id{slot, r.generation};
  h.promise().scheduler = this;
  h.promise().id = id;
  ++live_;
  // Linked before the first run, so that Free can unlink the id even when the sequence finishes at
  // once.
  if (owner) owner->sequences_.push_back(id);
  Resume(id);
  return Find(id) ? id : SequenceId{};
}

void SequenceScheduler::Resume(SequenceId id) {
  Record* r = Find(id);
  if (!r || r->running) return;
  r->running = true;
  coro::coroutine_handle<> leaf = r->leaf;
  leaf.resume();
  // The record array may have grown while the sequence ran: look it up again.
  r = &records_[id.slot];
  r->running = false;
  if (r->root.done() || r->stopRequested) Free(id);
}

void SequenceScheduler::Free(SequenceId id) {
  Record* r = Find(id);
  if (!r) return;
  Sequence::Handle root = r->root;
  Component* owner = r->owner;
  r->root = {};
  r->leaf = {};
  r->owner = nullptr;
  r->condition = nullptr;
  // The slot is retired and unlinked before the frame is destroyed at the end, so local
  // destructors that call back in already find this id gone.
  if (++r->generation == 0) r->generation = 1;
  freeSlots_.push_back(id.slot);
  --live_;
  if (owner) {
    auto& list = owner->sequences_;
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
  }
  root.destroy();
}

void SequenceScheduler::Stop(SequenceId id) {
  Record* r = Find(id);
  if (!r) return;
  if (r->running)
    r->stopRequested = true;
  else
    Free(id);
}

void SequenceScheduler::SetLeaf(SequenceId id, coro::coroutine_handle<> leaf) {
  if (Record* r = Find(id)) r->leaf = leaf;
}

void SequenceScheduler::WaitGame(SequenceId id, double seconds) {
  // Later orders the heap with the earliest due time at the front, and order_ settles ties.
  gameTimers_.push_back({gameTime_ + seconds, order_++, Stamp(), id});
  std::push_heap(gameTimers_.begin(), gameTimers_.end(), Later{});
}

void SequenceScheduler::WaitReal(SequenceId id, double seconds) {
  realTimers_.push_back({realTime_ + seconds, order_++, Stamp(), id});
  std::push_heap(realTimers_.begin(), realTimers_.end(), Later{});
}

void SequenceScheduler::WaitFrame(SequenceId id) { nextFrame_.emplace_back(id, Stamp()); }

void SequenceScheduler::WaitCondition(SequenceId id, std::function<bool()> condition) {
  if (Record* r = Find(id)) r->condition = std::move(condition);
  conditions_.emplace_back(id, Stamp());
}

void SequenceScheduler::RunHeap(std::vector<Timer>& heap, double now) {
  deferred_.clear();
  // Frame times are sums of float steps: a wait of 0.2 s at 60 frames per second must end in
  // the twelfth frame even when the sum comes out a hair short.
  constexpr double kSlack = 1e-7;
  while (!heap.empty() && heap.front().due <= now + kSlack) {
    std::pop_heap(heap.begin(), heap.end(), Later{});
    Timer t = heap.back();
    heap.pop_back();
    // A sequence looping on zero-second waits would otherwise be popped again and again and this
    // loop would not end.
    if (t.frame >= frame_) {
      deferred_.push_back(t);  // began this frame: a wait always ends in a later frame
      continue;
    }
    Resume(t.id);
  }
  for (const Timer& t : deferred_) {
    heap.push_back(t);
    std::push_heap(heap.begin(), heap.end(), Later{});
  }
}

void SequenceScheduler::RunDue(double gameTime, double realTime, uint64_t frame) {
  SetClocks(gameTime, realTime, frame);

  nextFrameSwap_.clear();
  // Swapped out first, because resumed sequences add new waits to nextFrame_ during the loop.
  std::swap(nextFrame_, nextFrameSwap_);
  for (auto& [id, began] : nextFrameSwap_) {
    if (began >= frame_)
      nextFrame_.emplace_back(id, began);
    else
      Resume(id);
  }

  RunHeap(gameTimers_, gameTime_);
  RunHeap(realTimers_, realTime_);

  conditionsSwap_.clear();
  std::swap(conditions_, conditionsSwap_);
  for (auto& [id, began] : conditionsSwap_) {
    Record* r = Find(id);
    if (!r || !r->condition) continue;
    if (began >= frame_ || !r->condition()) {
      conditions_.emplace_back(id, began);
      continue;
    }
    // Cleared before resuming, so that a new condition set by the sequence as it runs is not
    // wiped.
    records_[id.slot].condition = nullptr;
    Resume(id);
  }
}

}  // namespace outpost
