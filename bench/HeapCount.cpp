/*
 * Replaces the global operator new and delete so that each allocation made through them raises one
 * process-wide counter before malloc or posix_memalign supplies the memory. While site recording
 * is on, the same path also files the caller's stack in a fixed hash table, which is later printed
 * by frequency and emptied. The frame probe turns the running counter into differences between
 * frame ends, and a summary function reduces those to figures for a time window. Recording has to
 * be switched on before the measured work and printed after it; the plain count needs no switch.
 */
#include "bench/HeapCount.h"

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/core/Engine.h"

namespace {

// Constant-initialised, so allocations made by other static constructors are counted too. Relaxed
// order is enough because no other data is published through it.
std::atomic<uint64_t> g_allocations{0};

// Call sites, kept in fixed storage (the recorder must not allocate): the return addresses of
// the innermost frames above operator new, and how often they allocated.
constexpr int kSiteDepth = 16;
// Must stay a power of two, since RecordSite masks with kSiteSlots - 1 instead of taking a
// remainder.
constexpr size_t kSiteSlots = 1 << 13;
// A count of 0 marks a free slot; only the first depth entries of pc are meaningful.
struct Site {
  void* pc[kSiteDepth];
  int depth;
  uint64_t count;
};
Site g_sites[kSiteSlots];
std::atomic<bool> g_recordSites{false};
std::atomic_flag g_siteLock = ATOMIC_FLAG_INIT;
// Stops an allocation made inside the recorder from re-entering it, which could otherwise recurse
// or spin on a lock its own thread holds. Being per thread, it does not suppress recording
// elsewhere.
thread_local bool t_inRecorder = false;

// Hashes the stack and probes linearly for the same stack or a free slot. When the table is full
// of other stacks the site is dropped, though g_allocations has already counted it.
void RecordSite() {
  if (t_inRecorder) return;
  t_inRecorder = true;
  void* pc[kSiteDepth + 2];
  const int n = backtrace(pc, kSiteDepth + 2) - 2;  // without RecordSite and Take
  if (n > 0) {
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < n; ++i) h = (h ^ reinterpret_cast<uintptr_t>(pc[i + 2])) * 1099511628211ull;
    while (g_siteLock.test_and_set(std::memory_order_acquire)) {
    }
    for (size_t k = 0; k < kSiteSlots; ++k) {
      // The mask wraps the probe: a hash landing on slot 8191 tries slot 0 next.
      Site& s = g_sites[(h + k) & (kSiteSlots - 1)];
      if (s.count == 0) {
        std::memcpy(s.pc, pc + 2, sizeof(void*) * static_cast<size_t>(n));
        s.depth = n;
      } else if (s.depth != n || std::memcmp(s.pc, pc + 2, sizeof(void*) * static_cast<size_t>(n)) != 0) {
        continue;
      }
      ++s.count;
      break;
    }
    g_siteLock.clear(std::memory_order_release);
  }
  t_inRecorder = false;
}

void* Take(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (g_recordSites.load(std::memory_order_relaxed)) RecordSite();
  // malloc(0) may return null, which OrThrow would take for exhausted memory.
  if (size == 0) size = 1;
  return std::malloc(size);
}

// Calls RecordSite directly, as Take does, so that the two skipped frames are the right ones here
// as well.
void* TakeAligned(std::size_t size, std::align_val_t align) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (g_recordSites.load(std::memory_order_relaxed)) RecordSite();
  // posix_memalign rejects alignments below the size of a pointer: with 8-byte pointers, a request
  // for 4 is raised to 8.
  const std::size_t a = std::max(static_cast<std::size_t>(align), sizeof(void*));
  if (size == 0) size = 1;
  void* p = nullptr;
  return posix_memalign(&p, a, size) == 0 ? p : nullptr;
}

// Only the throwing forms pass through here; the nothrow forms hand the null back to the caller.
void* OrThrow(void* p) {
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(std::size_t size) { return OrThrow(Take(size)); }
void* operator new[](std::size_t size) { return OrThrow(Take(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Take(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Take(size); }
void* operator new(std::size_t size, std::align_val_t a) { return OrThrow(TakeAligned(size, a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return OrThrow(TakeAligned(size, a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return TakeAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return TakeAligned(size, a);
}
// Memory from both malloc and posix_memalign is released with free, so every delete form can
// ignore the size and alignment it is given.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace outpost {

uint64_t HeapAllocations() { return g_allocations.load(std::memory_order_relaxed); }

// Unset, empty or exactly "0" means off; any other value turns recording on.
bool AllocSitesWanted() {
  const char* v = std::getenv("OUTPOST_ALLOC_SITES");
  return v && *v && std::strcmp(v, "0") != 0;
}

void RecordAllocSites(bool on) {
  if (on && !AllocSitesWanted()) return;
  if (on) {
    // backtrace loads its unwinder on first use; do that outside an allocation.
    void* pc[2];
    backtrace(pc, 2);
  }
  g_recordSites.store(on, std::memory_order_relaxed);
}

void PrintAllocSites(const char* title, size_t top) {
  if (!AllocSitesWanted()) return;
  // Must precede the list below, whose growth would otherwise add sites to the table being read.
  // Recording stays off until it is requested again.
  g_recordSites.store(false, std::memory_order_relaxed);
  std::vector<const Site*> used;
  for (const Site& s : g_sites)
    if (s.count) used.push_back(&s);
  std::sort(used.begin(), used.end(), [](const Site* a, const Site* b) { return a->count > b->count; });
  dprintf(2, "allocation sites (%s): %zu\n", title, used.size());
  for (size_t i = 0; i < used.size() && i < top; ++i) {
    dprintf(2, "-- %llu\n", static_cast<unsigned long long>(used[i]->count));
    // Writes straight to the descriptor without calling malloc, unlike backtrace_symbols.
    backtrace_symbols_fd(const_cast<void* const*>(used[i]->pc), used[i]->depth, 2);
  }
  // Clearing the count is enough to free a slot, as RecordSite overwrites pc and depth when it
  // claims one.
  for (Site& s : g_sites) s.count = 0;
}

// The first call only sets the baseline, so n calls yield n - 1 entries.
void FrameAllocProbe::EndFrame(Engine& engine) {
  const uint64_t now = HeapAllocations();
  if (started_) frames.push_back({engine.GetTime().time, now - last_});
  started_ = true;
  // The push itself may have grown the list: that is the probe's, not the frame's.
  last_ = HeapAllocations();
}

AllocFigures FrameAllocFigures(const std::vector<FrameAllocProbe::Frame>& frames, double from, double to) {
  std::vector<double> counts;
  for (const auto& f : frames)
    if (f.time >= from && f.time <= to) counts.push_back(static_cast<double>(f.allocations));
  AllocFigures r;
  // Leaves all figures at zero and avoids dividing by a frame count of 0.
  if (counts.empty()) return r;
  std::sort(counts.begin(), counts.end());
  double sum = 0;
  for (double c : counts) sum += c;
  r.frames = static_cast<double>(counts.size());
  r.mean = sum / r.frames;
  // For an even number of frames this is the upper middle value: 2, 4, 6, 8 gives 6, with a mean
  // of 5.
  r.median = counts[counts.size() / 2];
  r.max = counts.back();
  return r;
}

}  // namespace outpost
