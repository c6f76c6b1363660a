#pragma once
// The player's cash, "currentCash": every component that pays or charges goes through
// AddCash, so the stored balance stays within 0..kMaxCash. An int that only grows (500 a menu
// visit, a level's reward) would otherwise pass 2^31 - 1 and wrap negative; the bound leaves
// room for the counting labels, which add their steps to the number they show.
#include <string>

#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace outpost {

inline constexpr int kMaxCash = 999'999'999;  // nine digits: what the cash labels have room for

// `cash` + `amount`, held within 0..kMaxCash.
inline int CashPlus(int cash, long long amount) {
  long long sum = static_cast<long long>(cash) + amount;
  if (sum < 0) return 0;
  if (sum > kMaxCash) return kMaxCash;
  return static_cast<int>(sum);
}

// Adds `amount` (negative: takes it) to the stored cash and returns the new balance. A sum
// outside the range is held at its end, with a log line naming who paid.
inline int AddCash(SettingsStore& store, long long amount, const char* who) {
  const int cash = store.GetInt("currentCash");
  const int now = CashPlus(cash, amount);
  if (static_cast<long long>(cash) + amount != now)
    LogLine(std::string(who) + ": currentCash " + std::to_string(cash) + " + " + std::to_string(amount) +
            " is held at " + std::to_string(now));
  store.SetInt("currentCash", now);
  return now;
}

}  // namespace outpost
