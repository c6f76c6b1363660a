#pragma once
// What the double-cash video offer reaches of the mission complete screen
// (`MissionCompleteHandler`): the reward of the level just won. The screen provides it once it
// has been shown (engine.Find<LevelReward>()).
namespace outpost {

class LevelReward {
 public:
  virtual ~LevelReward() = default;
  virtual int WonReward() const = 0;  // `getRewardedAmount`
};

}  // namespace outpost
