#pragma once
// The bonus button: once per claim period (1440 minutes by default) it offers a claim that
// pays `rewardCash`, counted up on the main panel's cash label, and drops a loot object (its
// sound) at one of several spots. Between claims its caption counts down the time left as
// hours:minutes:seconds (whole days are not shown); a button never claimed offers a claim at
// once. The last claim time is "LastClaimed" in the settings store.
#include <vector>

#include "platform/core/DeviceClock.h"
#include "platform/core/Registry.h"

namespace outpost {

class Text;

class BonusReward : public Component {
 public:
  void OnUpdate() override;

  Ref<Text> t;                           // caption: the time left or "Claim Now!"
  Ref<Entity> lootPrefab;                // template of the loot a claim drops ("@Loot")
  std::vector<Ref<Entity>> lootTramsforms;  // sic: scene data's name; candidate drop spots
  int timeToClaim = 1440;                // claim period, minutes
  int rewardCash = 1000;                 // cash a claim pays
  int cashStep = 500;                    // cash a step of the main panel's count-up shows

  void CheckReward();
  void ClaimPrize();

  static void Reflect(ClassBuilder<BonusReward>& c);

 private:
  // The device time with the fraction of the current second, so the countdown reads
  // 23:59:59 right after a claim rather than a whole day.
  double PreciseNow() const;
  void SetClickable(bool on);
  bool loggedBadDate_ = false;
};

}  // namespace outpost
