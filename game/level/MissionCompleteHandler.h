#pragma once
// The mission complete screen: opens when a campaign or melee level is won, pays the level's
// reward, unlocks the next level by advancing the stored progress, and counts the cash, kills
// and headshots up in real time.
#include <vector>

#include "game/core/LevelReward.h"
#include "platform/core/Registry.h"

namespace outpost {

class GamePlaySoundHandler;
class LevelPlacementManager;
class Text;
class UserStatsHolder;

class MissionCompleteHandler : public Component, public LevelReward {
 public:
  void OnCreate() override;

  int WonReward() const override { return getRewardedAmount; }
  void OnEnable() override;
  void OnDisable() override;

  std::vector<int> RewardedAmount;  // cash reward by level number - 1
  int getRewardedAmount = 0;        // the reward of the level just won (state); the double-cash video pays it again
  Ref<Text> cashTM;                 // cash figure, counted up
  Ref<Text> TimerTM;                // time taken
  Ref<Text> killedEnemyCount;       // kills, counted up
  Ref<Text> headshotEnemyCount;     // headshots, counted up
  Ref<Entity> crossHair;            // hidden when the screen opens
  Ref<Entity> btnNext;              // next-level button, hidden after level 100
  Ref<Entity> soundHandler;         // object of the gameplay sound handler; the tag "GP_SoundManager" when empty
  Ref<UserStatsHolder> statsHolder; // the selection, looked up by tag on creation (state)
  Ref<LevelPlacementManager> LPM;   // the level's placement manager, looked up on creation (state)

  // The progress rule of a won level: campaign keys hold the highest unlocked level, melee
  // keys the number of completed levels; the four keys of a mode move together.
  static void AdvanceProgress(Engine& engine, int mode, int env, int level);

  static void Reflect(ClassBuilder<MissionCompleteHandler>& c);

 private:
  void PlayJingle(GamePlaySoundHandler* handler);
};

}  // namespace outpost
