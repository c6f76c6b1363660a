#pragma once
// A door zone that can be worked once every soldier of the level is dead: its box collider
// starts off and is switched on then. Standing in it drains the door's bar over
// kDrainSeconds; leaving refills it. An empty bar opens the door ("isOpen") and 5 s later
// shows the level complete screen.
//
// The bar once drained by a new sequence per physics step; one drain now follows game time
// along the same accelerating curve (2.35 s at 50 steps a second).
#include "platform/core/Registry.h"

namespace outpost {

class Image;
class LevelPlacementManager;

class DoorOpeningScript : public Component {
 public:
  static constexpr float kDrainSeconds = 2.35f;    // game time from the first step inside to the open door
  static constexpr float kFirstStep = 0.13f;       // game time to the bar's first move
  static constexpr float kCompleteSeconds = 5.0f;  // game time from the open door to the screen

  void OnCreate() override;
  void OnUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  Ref<Image> progressBar;           // fill: 1 closed, 0 open
  Ref<Entity> Level6_UI;            // the door's controls, shown while something is in the zone
  Ref<Entity> door;                 // the door, with its animation
  Ref<LevelPlacementManager> levelManager;  // found by the tag "LevelPlacementManager" (state)
  Ref<Entity> levelCompleteScreen;
  bool progressionDone = false;     // the door is open (state)
  bool isPlayerExit = false;        // the zone was left (state)
  bool allEnemyDie = false;         // the zone has been switched on (state)

  static void Reflect(ClassBuilder<DoorOpeningScript>& c);

 private:
  Sequence Drain();
  Sequence Open();
  Collider* Zone() const;

  bool draining_ = false;
  SequenceId drain_;
};

}  // namespace outpost
