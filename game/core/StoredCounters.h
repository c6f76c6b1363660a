#pragma once
// The ranges the game's stored counters are held in. Every change to a stored int that
// grows or shrinks (cash, lifetime statistics, stocks, level progress, claimed days) goes
// through AddToCounter with its key's range, so a value near the int limit, or one a save
// brought from elsewhere, saturates with one log line instead of overflowing.
#include <limits>
#include <string_view>

#include "platform/store/SettingsStore.h"

namespace outpost {

struct CounterRange {
  int lo;
  int hi;
};

inline constexpr int kMaxCash = 999'999'999;  // nine digits: what the cash labels have room for
inline constexpr CounterRange kCashRange{0, kMaxCash};
// Lifetime statistics ("TotalKill", "Headshot", ...) and "Days", the claims ever made: they
// only rise, up to the int limit.
inline constexpr CounterRange kTallyRange{0, std::numeric_limits<int>::max()};
// Grenades and med kits in stock: five digits, what a counter on the screen shows.
inline constexpr CounterRange kStockRange{0, 99'999};
// "Env_1".."Env_24": a level number; a level below 100 moves it on by one at most.
inline constexpr CounterRange kProgressRange{0, 100};

// Adds `amount` to the int under `key` within `range` and returns the new value; `who`
// names the caller in the one log line a key gets when it is held at a bound.
inline int AddToCounter(SettingsStore& store, std::string_view key, long long amount, CounterRange range,
                        std::string_view who) {
  return store.AddInt(key, amount, range.lo, range.hi, who);
}

}  // namespace outpost
