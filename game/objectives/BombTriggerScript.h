#pragma once
// The detonation zone, opened once the level's bombs are planted: its detonate control shows
// while the player is in it. Detonating blows the bombs (sound, explosion effects, a 0.3 s
// camera shake) and leaves the level no bomb to handle. With every soldier dead the mission
// completes through the placement manager as usual (this zone opens the mission complete
// screen itself only if nothing else has, 7 s later); with soldiers left the zone goes and
// the level completes when the last of them dies.
#include "platform/core/Registry.h"

namespace outpost {

class LevelPlacementManager;
class PlayerManager;

class BombTriggerScript : public Component {
 public:
  static constexpr float kShakeSeconds = 0.3f;     // game time
  static constexpr float kFallbackSeconds = 7.0f;  // game time

  void OnCreate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  Ref<Entity> bombTriggerUI;           // the detonate control
  Ref<Entity> bombExplosionParticle;   // explosion effect object
  Ref<Entity> bombExplosionParticle2;  // optional second one
  Ref<PlayerManager> playerManager;    // its `temp` shakes the camera while set
  Ref<Entity> missionCompleteScreen;
  Ref<LevelPlacementManager> levelPlacementManager;  // found by the tag "LevelPlacementManager" (state)

  // The detonate control passes itself as `btn`; it is hidden.
  void OnBombTrigger(Entity* btn);
  // Scheduled steps.
  void EarthQuakeStop();
  void ShowMissionCompleteScreen();

  bool Detonated() const { return detonated_; }

  static void Reflect(ClassBuilder<BombTriggerScript>& c);

 private:
  bool detonated_ = false;
};

}  // namespace outpost
