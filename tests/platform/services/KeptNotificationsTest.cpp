// The kept notifications file is read with every number range-checked: an entry that holds
// what no send could have made is left out, and the delivery arithmetic stays in range.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/services/LocalNotifications.h"

namespace outpost {
namespace {

using Kept = LocalNotifications::Kept;

// Wraps entry text in an otherwise valid document with next id 3 and one channel, "c". The text is
// pasted between the array brackets, so it may hold several records separated by commas; `extra`
// follows the array and has to bring its own leading comma.
std::string File(const std::string& scheduled, const std::string& extra = "") {
  return R"({"nextId": 3, "channels": [{"id": "c", "name": "n", "importance": 4}], "scheduled": [)" + scheduled +
         "]" + extra + "}";
}

TEST(KeptNotifications, EntriesOutOfRangeAreLeftOutAndTheRestKept) {
  struct Case {
    const char* what;
    std::string entry;
    bool kept;
  };
  const std::string good = R"("channel": "c", "title": "t", "text": "x")";
  // Each refused entry breaks one rule. 253402300800 is the first second of the year 10000 in UTC,
  // and 3153600000 is 100 * 365 * 86400 seconds.
  const Case cases[] = {
      {"a plain one", R"({"id": 2, "fireTime": 1767268800, )" + good + "}", true},
      {"id at the int limit", R"({"id": 2147483647, "fireTime": 1767268800, )" + good + "}", false},
      {"id 0", R"({"id": 0, "fireTime": 1767268800, )" + good + "}", false},
      {"id a float", R"({"id": 2.5, "fireTime": 1767268800, )" + good + "}", false},
      {"fire time at the int64 minimum", R"({"id": 2, "fireTime": -9223372036854775808, )" + good + "}", false},
      {"fire time past the year 9999", R"({"id": 2, "fireTime": 253402300800, )" + good + "}", false},
      {"fire time beyond 64 bits", R"({"id": 2, "fireTime": 18446744073709551615, )" + good + "}", false},
      {"repeat of a century", R"({"id": 2, "fireTime": 0, "repeatInterval": 3153600000, )" + good + "}", false},
      {"negative repeat", R"({"id": 2, "fireTime": 0, "repeatInterval": -1, )" + good + "}", false},
      {"no channel", R"({"id": 2, "fireTime": 0})", false},
      {"not a record", "[1]", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Kept kept;
    std::string error;
    // A valid entry with id 1 follows the one under test, so a reader that stopped at a bad entry
    // would lose it. Leaving an entry out still counts as a successful read.
    ASSERT_TRUE(LocalNotifications::ReadKept(File(c.entry + R"(, {"id": 1, "fireTime": 5, "channel": "c"})"), kept,
                                             error))
        << error;
    // This has to stop the test on a mismatch, because back() on an empty list is undefined.
    ASSERT_EQ(kept.scheduled.size(), c.kept ? 2u : 1u);
    EXPECT_EQ(kept.scheduled.back().id, 1);
    EXPECT_EQ(kept.nextId, 3);
    ASSERT_EQ(kept.channels.size(), 1u);
    EXPECT_EQ(kept.channels[0].importance, 4);
  }
}

TEST(KeptNotifications, CountersAndImportanceStayInRange) {
  Kept kept;
  std::string error;
  ASSERT_TRUE(LocalNotifications::ReadKept(
      R"({"nextId": 2147483647, "channels": [{"id": "c", "importance": 1e30}], "scheduled": []})", kept, error));
  EXPECT_EQ(kept.nextId, 1) << "a next id beyond the range is not taken";
  // 1e30 fits no int, so the importance comes out as 3 instead of a converted value.
  EXPECT_EQ(kept.channels[0].importance, 3);
  for (const char* text : {"", "[]", "{\"scheduled\": [ {\"id\": ", R"({"channels": 5, "scheduled": []})"}) {
    EXPECT_FALSE(LocalNotifications::ReadKept(text, kept, error)) << text;
    EXPECT_FALSE(error.empty());
  }
}

TEST(KeptNotifications, ARepeatingOneMovesToTheFirstTimeDueAfterNow) {
  LocalNotification n;
  n.fireTime = LocalNotifications::kEarliestFireTime;
  n.repeatInterval = 86460;
  const LocalSeconds now = LocalNotifications::kLatestFireTime;
  const LocalSeconds next = LocalNotifications::NextFireTime(n, now);
  EXPECT_GT(next, now);
  // Together the three checks allow one answer only: with a first time of 0, an interval of 10 and
  // now at 20, just 30 passes.
  EXPECT_LE(next - now, n.repeatInterval);
  EXPECT_EQ((next - n.fireTime) % n.repeatInterval, 0);
  // A time still ahead comes back unchanged, even with a repeat interval set.
  n.fireTime = now + 10;
  EXPECT_EQ(LocalNotifications::NextFireTime(n, now), now + 10) << "not due yet";
}

}  // namespace
}  // namespace outpost
