#pragma once
// The game's side of the seven-day reward calendar: what each day gives, the per-day
// locked/available/claimed overlays, the reward notice, and the claim count "Days". Which
// day may be claimed and when is the daily rewards kit's business (DailyRewards).
//   day 1 +500 cash, 2 +700, 3 +1000, 4 the M249, 5 +1500, 6 +2000, 7 the AK-47 and the
//   calendar starts over
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class Text;
class Image;
class DailyRewards;

class DailyRewardCalendar : public Component {
 public:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

  Ref<DailyRewards> kit;                 // the kit; found in the scene when not set
  Ref<Entity> canvas;                    // hidden when the calendar is created, unless it holds the calendar
  std::vector<Ref<Entity>> lockedImg;    // day 1..7 "locked" overlay
  std::vector<Ref<Entity>> availableImg;  // day 1..7 "available" overlay
  std::vector<Ref<Entity>> claimedImg;   // day 1..7 "claimed" overlay
  Ref<Entity> panelReward;               // the reward notice
  Ref<Image> imageReward;                // its picture: the day's reward sprite
  Ref<Text> textReward;                  // "You got 500 coins!"
  Ref<Text> dailychellangeText;          // sic: scene data's name; the same message
  int coins = 0;                         // read from "RewardCoins" at creation
  // Configured; no behaviour.
  int medKit = 0, vest = 0, grenade = 0, coin = 0;
  std::vector<int> medKits, vests, grenades;

  // The kit's claim event lands here with the day number.
  void OnClaimDay(int day);
  // Marks the day the kit offers now as available.
  void OnKitRefresh();

  static void Reflect(ClassBuilder<DailyRewardCalendar>& c);

 private:
  void Overlay(const std::vector<Ref<Entity>>& list, int day, bool on, const char* field);
  void ApplyReward(int day);
  uint64_t claimConnection_ = 0, refreshConnection_ = 0;
};

}  // namespace outpost
