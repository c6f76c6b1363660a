#pragma once
// The mission failed screen: opens when the player dies outside team battle and counts the
// level's kills and headshots up in real time, beside the time taken.
#include "platform/core/Registry.h"

namespace outpost {

class LevelPlacementManager;
class Text;

class MissionFailedHandler : public Component {
 public:
  void OnEnable() override;

  Ref<Text> hShotCounter;          // headshots, counted up
  Ref<Text> timeCounter;           // time taken
  Ref<Text> tKillCounter;          // kills, counted up
  Ref<LevelPlacementManager> LPM;  // the level's active placement manager, looked up on opening (state)

  static void Reflect(ClassBuilder<MissionFailedHandler>& c);
};

}  // namespace outpost
