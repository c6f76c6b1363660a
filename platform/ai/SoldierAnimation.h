#pragma once
// Drives a soldier's Animator from what it does: the states idle, walk, run, shoot and die
// (names configurable). Disabled (the game pauses the soldiers' animation), it also stops
// the Animator so the soldier holds its pose; enabled again, both go on.
#include <string>

#include "platform/core/Registry.h"

namespace outpost {

class Animator;
class SoldierBrain;
class SoldierGun;

class SoldierAnimation : public Component {
 public:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;

  Ref<Animator> animator;        // empty: the Animator on this object or under it
  float walkThreshold = 0.2f;    // metres per second above which it walks
  float runThreshold = 3.0f;     // metres per second above which it runs
  float shootHold = 0.3f;        // seconds the shoot state holds after a shot
  std::string idleState = "idle";
  std::string walkState = "walk";
  std::string runState = "run";
  std::string shootState = "shoot";
  std::string dieState = "die";

  // Plays the death state; the component then leaves the Animator alone.
  void PlayDeath();
  const std::string& Playing() const { return playing_; }

  static void Reflect(ClassBuilder<SoldierAnimation>& c);

 private:
  Animator* Target();
  void Enter(const std::string& state);

  std::string playing_;
  bool dead_ = false;
  // Kept once found while they stay where they were found: read every frame.
  Ref<SoldierBrain> brain_;
  Ref<SoldierGun> gun_;
};

}  // namespace outpost
