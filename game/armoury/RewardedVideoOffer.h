#pragma once
// A "watch a video for a reward" button. Pressing it asks the ad service for a rewarded
// video; when the video reports its impression the service calls RewardAfterAd, which grants
// the reward of `Index`:
//   0 +1000 cash             1 +500 cash, closes the pop-up two levels up
//   2 the mission reward again (double cash)   3 +50 health, closes the pop-up, resumes time
//   4 team-match reward by match type: 2000, 4000, 6000
//   5 the main menu's rewarded cash (its AddRewardedCash: +1000, counted up on the main panel)
#include "platform/core/Registry.h"

namespace outpost {

class Text;

class RewardedVideoOffer : public Component {
 public:
  void OnStart() override;

  int Index = 0;            // the reward kind, 0..5
  Ref<Text> coinsText;      // shows the new balance or the amount won
  Ref<Text> panelText;      // double cash: shows the doubled amount too
  Ref<Entity> CoinsPanel;   // double cash: shown after the reward
  Ref<Entity> doublePanel;  // double cash: hidden after the reward
  // The player object whose damage handler takes the health reward (its CurrentHealth).
  Ref<Entity> playerHandler;

  int TDMID = 0;  // match type, copied from the selection holder when first active
  // (the ad service is started then too when the scene has none)

  void ShowRewardedVideo();
  void RewardAfterAd();

  static void Reflect(ClassBuilder<RewardedVideoOffer>& c);

 private:
  void AddCash(int amount);
  void CloseGrandparent();
  void AddHealth();
};

}  // namespace outpost
