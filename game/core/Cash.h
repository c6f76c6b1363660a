#pragma once
// The player's cash, "currentCash": every component that pays or charges goes through
// AddCash, so the stored balance stays within 0..kMaxCash. An int that only grows (500 a menu
// visit, a level's reward) would otherwise pass 2^31 - 1 and wrap negative; the bound leaves
// room for the counting labels, which add their steps to the number they show.
#include "game/core/StoredCounters.h"

namespace outpost {

// `cash` + `amount`, held within 0..kMaxCash.
inline int CashPlus(int cash, long long amount) {
  long long sum = static_cast<long long>(cash) + amount;
  if (sum < 0) return 0;
  if (sum > kMaxCash) return kMaxCash;
  return static_cast<int>(sum);
}

// Adds `amount` (negative: takes it) to the stored cash and returns the new balance. A sum
// outside the range is held at its end, with a log line naming who paid (once per run).
inline int AddCash(SettingsStore& store, long long amount, const char* who) {
  return AddToCounter(store, "currentCash", amount, kCashRange, who);
}

}  // namespace outpost
