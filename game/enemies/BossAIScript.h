#pragma once
// A boss of its own kind (not a framework soldier): a damage receiver walked by a navigation
// agent towards the player within FollowDistance, which on a random share of the frames
// within AttackDistance stands to shoot (its shooting animation calls ShootEvent). Its death
// stops it where it stands; it adds to no kill counter.
#include <string>

#include "platform/ai/DamageReceiver.h"

namespace outpost {

class Animator;
class NavMeshAgent;

class BossAIScript : public DamageReceiver {
 public:
  void OnCreate() override;
  void OnUpdate() override;

  Ref<Entity> Player;            // chased and shot at
  float AttackDistance = 10;     // metres: closer than this it may stop to shoot
  float FollowDistance = 20;     // metres: up to this it chases
  float AttackProbability = 0.5f;  // chance per frame within AttackDistance of stopping to shoot
  float HitAccuracy = 0.5f;      // chance a shot hits
  float DamagePoints = 2;        // damage of a hit
  std::string GunSound;          // clip played for every shot
  float dist = 0;                // metres to the player last frame (state)

  // One shot (an event of the shooting animation).
  void ShootEvent();
  // Replaces the receiver's death: the death sound at the game's pace, the agent off, the
  // surface mark gone; the body stays.
  void Die() override;

  static void Reflect(ClassBuilder<BossAIScript>& c);

 private:
  void TriggerWalk();
  void TriggerIdle();
  void SetTrigger(const char* name);

  Ref<NavMeshAgent> agent_;
  Ref<Animator> animator_;
  int branch_ = -1;  // the branch last logged: 0 idle, 1 following
};

}  // namespace outpost
