/*
 * Works out the open day from two stored values, the last claimed day and the time of that claim,
 * each time it is asked. Claim writes both, raises onClaim and then calls Refresh, which updates
 * the widgets. OnUpdate polls the same calculation: it calls Refresh when the open state differs
 * from wasOpen_, and otherwise just updates the countdown while closed.
 */
#include "platform/services/DailyRewards.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace outpost {

void DailyRewardDay::Reflect(RecordBuilder<DailyRewardDay>& r) {
  r.Field("sprite", &DailyRewardDay::sprite);
  r.Field("amount", &DailyRewardDay::amount);
  r.Field("unit", &DailyRewardDay::unit);
}

void DailyRewards::OnEnable() { Refresh(); }

void DailyRewards::OnUpdate() {
  bool open = AvailableDay() != 0;
  if (open != wasOpen_)
    Refresh();
  else if (!open)
    ShowTime();
}

int DailyRewards::LastClaimedDay() const {
  int day = GetEngine().Store().GetInt(DayKey());
  // Keeps AvailableDay within 1 to 7; a stored -3 would otherwise give -3 % 7 + 1 = -2.
  if (day < 0 || day > kDays) {
    LogOnce("DailyRewards: stored " + DayKey() + " " + std::to_string(day) + " is not a day 0 to 7; starting at day 1");
    return 0;
  }
  return day;
}

std::optional<LocalSeconds> DailyRewards::LastClaimTime() const {
  auto text = GetEngine().Store().FindString(TimeKey());
  // A missing or empty time is normal before the first claim and is not logged. Like an unreadable
  // one, it gives no time, which SecondsUntilNext takes as open.
  if (!text || text->empty()) return std::nullopt;
  auto t = DeviceClock::Parse(*text);
  if (!t) LogOnce("DailyRewards: stored " + TimeKey() + " \"" + *text + "\" is not a date; the next day is open");
  return t;
}

LocalSeconds DailyRewards::SecondsUntilNext() const {
  auto last = LastClaimTime();
  if (!last) return 0;
  // A device clock set back before the claim keeps the day closed until the period has run.
  LocalSeconds next = *last + static_cast<LocalSeconds>(std::max(0.0f, periodHours) * 3600.0);
  // With a 24 hour period, a claim at 1000 makes next 87400: at 2000 there are 85400 seconds left,
  // and at 90000 the negative difference is raised to 0. A negative period counts as zero.
  return std::max<LocalSeconds>(0, next - GetEngine().Clock().Now());
}

int DailyRewards::AvailableDay() const {
  if (SecondsUntilNext() > 0) return 0;
  // The remainder wraps the calendar: 0 gives day 1, 3 gives day 4, and 7 gives day 1 again.
  return LastClaimedDay() % kDays + 1;
}

const DailyRewardDay* DailyRewards::Reward(int day) const {
  // The list may be shorter than seven, so a claimable day can have no record and callers must
  // handle nullptr.
  if (day < 1 || day > static_cast<int>(rewards.size())) return nullptr;
  return &rewards[static_cast<size_t>(day - 1)];
}

bool DailyRewards::Claim() {
  int day = AvailableDay();
  if (day == 0) {
    LogLine("DailyRewards: no day can be claimed for another " + std::to_string(SecondsUntilNext()) + " s");
    return false;
  }
  SettingsStore& store = GetEngine().Store();
  // Both keys are written before onClaim is raised, so a listener that queries the kit sees the
  // claim already made, and with a positive period a nested Claim is refused.
  store.SetInt(DayKey(), day);
  store.SetString(TimeKey(), DeviceClock::Format(GetEngine().Clock().Now()));
  onClaim.Raise(day);
  Refresh();
  return true;
}

void DailyRewards::Reset() {
  GetEngine().Store().SetInt(DayKey(), 0);
  Refresh();
}

void DailyRewards::Refresh() {
  int day = AvailableDay();
  // Recorded here so that the next OnUpdate compares against what the widgets show and does not
  // refresh again.
  wasOpen_ = day != 0;
  if (Entity* b = claimButton.get()) b->SetActive(wasOpen_);
  if (Entity* b = closeButton.get()) b->SetActive(!wasOpen_);
  if (wasOpen_) {
    // Spreads the days over 0 to 1: day 1 gives 0, day 4 gives 0.5 and day 7 gives 1. The cast
    // avoids integer division.
    if (ScrollView* s = scrollView.get()) s->SetNormalizedPosition(static_cast<float>(day - 1) / (kDays - 1));
    if (Text* t = timeText.get()) t->SetText(availableText);
  } else {
    ShowTime();
  }
  onRefresh.Raise();
}

void DailyRewards::ShowTime() {
  Text* t = timeText.get();
  if (!t) return;
  LocalSeconds left = SecondsUntilNext();
  char buf[32];
  // Hours are neither padded nor wrapped into days: 3725 seconds reads 1:02:05 and 90061 reads
  // 25:01:01.
  std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(left / 3600),
                static_cast<long long>(left / 60 % 60), static_cast<long long>(left % 60));
  t->SetText(waitingText + buf);
}

void DailyRewards::LogOnce(const std::string& line) const {
  if (line == lastLog_) return;
  lastLog_ = line;
  LogLine(line);
}

void DailyRewards::Reflect(ClassBuilder<DailyRewards>& c) {
  c.Field("rewards", &DailyRewards::rewards);
  c.Field("periodHours", &DailyRewards::periodHours);
  c.Field("keyPrefix", &DailyRewards::keyPrefix);
  c.Field("claimButton", &DailyRewards::claimButton);
  c.Field("closeButton", &DailyRewards::closeButton);
  c.Field("timeText", &DailyRewards::timeText);
  c.Field("scrollView", &DailyRewards::scrollView);
  c.Field("availableText", &DailyRewards::availableText);
  c.Field("waitingText", &DailyRewards::waitingText);
  // Bound through ClaimOp, which drops the bool that Claim returns.
  c.Op("Claim", &DailyRewards::ClaimOp);
  c.Op("Reset", &DailyRewards::Reset);
  c.Op("Refresh", &DailyRewards::Refresh);
}

}  // namespace outpost
