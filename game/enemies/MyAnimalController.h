#pragma once
// A harmless character (a hen, a civilian) walking between waypoints with a navigation agent.
// Shot, it cries out and runs to another waypoint at four times its walking speed, walking
// again 5 s (game time) after the first hit of a series.
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class NavMeshAgent;
class Animator;

class MyAnimalController : public Component {
 public:
  void OnStart() override;
  void OnFixedUpdate() override;

  std::vector<Ref<Entity>> waypoints;           // at least 2
  float WalkSpeed = 0, RunSpeed = 0;            // m/s; read from the agent at the start (state)
  bool isHuman = false;                         // a civilian, else an animal
  std::vector<std::string> CivillianMaleClips;  // a civilian's cries
  Ref<Entity> smoke;                            // an animal's hit effect (feathers), shown 1 s

  static constexpr float kRunFactor = 4;
  static constexpr float kRunSeconds = 5;
  static constexpr float kSmokeSeconds = 1;

  void AiHit();
  Entity* GetRandomSpawnPoint();
  void ParticleOn();
  void BackToWalk();
  bool IsRunning() const { return running_; }
  Entity* Heading() const { return TempTransform.get(); }

  static void Reflect(ClassBuilder<MyAnimalController>& c);

 private:
  NavMeshAgent* Agent() const;
  Animator* Anim() const;
  Ref<Entity> TempTransform;  // the waypoint walked to
  bool running_ = false;
};

}  // namespace outpost
