#pragma once
// The free-mode result panel: opens when the player dies in free mode, shows the kills against
// the best result, stores a new best and pays a fixed reward by match type for a run with at
// least one kill.
// The lower-case class name is what scene data has always used.
#include "platform/core/Registry.h"

namespace outpost {

class LevelPlacementManager;
class Text;

class freeModeComplete : public Component {
 public:
  void OnCreate() override;
  void OnStart() override;

  Ref<Text> TotalKills, BestKills, Headshots, Reward;  // labels
  Ref<LevelPlacementManager> LPM;  // the level's placement manager
  Ref<Entity> ObjectToOff;         // hidden by the close button
  int CurrentKills = 0;            // this run's kills (state)
  int BestKillss = 0;              // the stored best, "KilledEnemies" (state)
  int headShots = 0;               // this run's headshots (state)
  int modeID = 0;                  // a copy of the match type tdmID, despite its name (state)

  void restart();
  void Home();
  void Next();
  void closebtn();

  // Cash paid by match type; 0 for a match type without a reward.
  static int RewardFor(int matchType);

  static void Reflect(ClassBuilder<freeModeComplete>& c);

 private:
  void ReloadLevel();
};

}  // namespace outpost
