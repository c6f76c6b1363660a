// Stored counters near their bounds: every counter the game keeps saturates within its range
// (one log line a key), from a plain add to a kill counted in a level.
#include "game/core/StoredCounters.h"

#include <gtest/gtest.h>

#include <limits>

#include "game/core/Cash.h"
#include "platform/core/Log.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace outpost::test {
namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// Counts matching lines from index since onwards. Callers pass the log's size taken earlier, which
// leaves out the lines of previous cases for the same key.
size_t LinesContaining(size_t since, const std::string& part) {
  size_t n = 0;
  const auto& lines = DebugLog().Lines();
  for (size_t i = since; i < lines.size(); ++i)
    if (lines[i].find(part) != std::string::npos) ++n;
  return n;
}

TEST(StoredCounters, AddsSaturateWithinTheKeysRangeAndLogOnce) {
  struct Case {
    const char* what;
    std::optional<int> stored;
    long long amount;
    CounterRange range;
    int expected;
    // True when the sum falls outside the range, which is when a log line is expected. Ending
    // exactly on a bound is not held: 1500 - 1500 gives 0 without a line.
    bool held;
  };
  // The limit applies to the sum and not to the stored value alone: -40 + 1 is -39, which becomes
  // 0. Adding 5 to the largest long long would overflow even 64 bits, so the amount has to be
  // limited before or during the add.
  const Case cases[] = {
      {"missing key counts from 0", std::nullopt, 1, kTallyRange, 1, false},
      {"a kill at the int limit", kIntMax, 1, kTallyRange, kIntMax, true},
      {"a stock past its top", kStockRange.hi - 1, 6, kStockRange, kStockRange.hi, true},
      {"a stock below 0", 0, -1, kStockRange, 0, true},
      {"a stored negative tally comes back into range", -40, 1, kTallyRange, 0, true},
      {"the int minimum plus a reward", kIntMin, 500, kCashRange, 0, true},
      {"an amount past 64-bit sense", 5, std::numeric_limits<long long>::max(), kCashRange, kMaxCash, true},
      {"an amount below", 5, std::numeric_limits<long long>::min(), kCashRange, 0, true},
      {"progress at its end", kProgressRange.hi, 1, kProgressRange, kProgressRange.hi, true},
      {"cash minus a price", 1500, -1500, kCashRange, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsStore store;
    if (c.stored) store.SetInt("k", *c.stored);
    const size_t mark = DebugLog().Lines().size();
    EXPECT_EQ(AddToCounter(store, "k", c.amount, c.range, "Test"), c.expected);
    EXPECT_EQ(store.GetInt("k"), c.expected);
    EXPECT_EQ(LinesContaining(mark, "Test: k "), c.held ? 1u : 0u);
    // A second add at the bound is held again without another line.
    AddToCounter(store, "k", c.amount, c.range, "Test");
    // At most one, not exactly one, because the second add can differ from the first. The missing
    // key goes from 1 to 2 without a line, while a second price of 1500 takes the cash below 0 and
    // is logged for the first time.
    EXPECT_LE(LinesContaining(mark, "Test: k "), 1u);
  }
}

class KillCounterAtTheLimit : public EnemyTest {};

TEST_F(KillCounterAtTheLimit, AKillWithTotalKillAtTheIntLimitStaysThere) {
  Store().SetInt("TotalKill", kIntMax);
  Play(0, 1, 4);
  Frames(2);
  Entity* soldier = Listed().front();
  Hit(soldier, "Head", kHeadHit);
  // The level's own count still rises to 1; the stored total alone is held.
  EXPECT_EQ(Lpm().KilledEnemies, 1);
  EXPECT_EQ(Store().GetInt("TotalKill"), kIntMax);
  EXPECT_TRUE(Logged("EnemyDeathHandling: TotalKill 2147483647 + 1 is held at 2147483647"));
}

}  // namespace
}  // namespace outpost::test
