#pragma once
// A seven-day daily rewards kit: days are offered in order, 1 to 7, at most one per period
// (24 hours of the device clock by default). The kit keeps its own two keys in the settings
// store (the last claimed day and the device time of that claim), raises `onClaim` with the
// day number when a day is claimed, and drives its own panel widgets: the claim and close
// buttons, a time text and a scroll view over the day cells. What a day gives is the game's
// business: it listens to `onClaim`.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DeviceClock.h"
#include "platform/core/Event.h"
#include "platform/core/Registry.h"

namespace outpost {

class Text;
class ScrollView;

// What one day shows: a picture, an amount and the word for its unit ("coins").
struct DailyRewardDay {
  std::string sprite;
  int amount = 0;
  std::string unit;
  static void Reflect(RecordBuilder<DailyRewardDay>& r);
};

class DailyRewards : public Component {
 public:
  static constexpr int kDays = 7;

  void OnEnable() override;
  void OnUpdate() override;

  std::vector<DailyRewardDay> rewards;  // day 1 first; the kit offers seven days whatever the length
  float periodHours = 24;               // device-clock hours between two claims
  std::string keyPrefix = "DailyRewards.";  // its keys: <prefix>LastDay (int), <prefix>LastClaim (text)
  Ref<Entity> claimButton;              // shown while a day can be claimed
  Ref<Entity> closeButton;              // shown while none can
  Ref<Text> timeText;                   // availableText, or the time to the next day
  Ref<ScrollView> scrollView;           // scrolled to the day that can be claimed
  std::string availableText;            // shown in timeText while a day can be claimed
  std::string waitingText;              // put before the time left ("Next reward in ")

  // A day was claimed: its number, 1 to 7.
  Event<int> onClaim;
  // The kit's state was shown again (enabled, claimed, reset, or the next day opened).
  Event<> onRefresh;

  // The day that can be claimed now, 1 to 7, or 0 while the period since the last claim runs.
  int AvailableDay() const;
  // The last claimed day, 0 when none (or after a reset).
  int LastClaimedDay() const;
  // Device time of the last claim, if any.
  std::optional<LocalSeconds> LastClaimTime() const;
  // Seconds of device time until the next day opens; 0 when one is open.
  LocalSeconds SecondsUntilNext() const;
  // The reward record of a day (1 to 7), or nullptr when the list has none for it.
  const DailyRewardDay* Reward(int day) const;

  // Claims the open day: stores it, raises onClaim, then refreshes. Returns false (and logs)
  // when no day is open.
  bool Claim();
  // Starts the calendar over at day 1. The time of the last claim is kept, so day 1 opens
  // one period after the claim that came before the reset (never two claims in one period).
  void Reset();
  // Shows the state on the kit's widgets and raises onRefresh.
  void Refresh();

  static void Reflect(ClassBuilder<DailyRewards>& c);

 private:
  std::string DayKey() const { return keyPrefix + "LastDay"; }
  std::string TimeKey() const { return keyPrefix + "LastClaim"; }
  void ShowTime();
  void ClaimOp() { Claim(); }
  void LogOnce(const std::string& line) const;
  bool wasOpen_ = false;
  mutable std::string lastLog_;  // bad stored data is checked every frame; said once
};

}  // namespace outpost
