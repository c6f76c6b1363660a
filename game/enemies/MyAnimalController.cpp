#include "game/enemies/MyAnimalController.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMeshAgent.h"

namespace outpost {

NavMeshAgent* MyAnimalController::Agent() const { return GetComponent<NavMeshAgent>(); }
Animator* MyAnimalController::Anim() const { return GetComponentInChildren<Animator>(true); }

void MyAnimalController::OnStart() {
  if (NavMeshAgent* agent = Agent()) WalkSpeed = agent->speed;
  else GetEngine().LogOnce("MyAnimalController/agent/" + GetEntity()->Path(),
                           "MyAnimalController: " + GetEntity()->Path() + " has no NavMeshAgent; it stands still");
  RunSpeed = WalkSpeed * kRunFactor;
  GetRandomSpawnPoint();
}

// A different waypoint from the one walked to, drawn at random. With fewer than two the
// draw could never differ: the character keeps its heading (logged once).
Entity* MyAnimalController::GetRandomSpawnPoint() {
  std::vector<Entity*> others;
  for (const auto& w : waypoints)
    if (Entity* e = w.get(); e && e != TempTransform.get()) others.push_back(e);
  const bool enough = waypoints.size() >= 2 && !others.empty();
  if (!enough) {
    GetEngine().LogOnce("MyAnimalController.waypoints/" + GetEntity()->Path(),
                        "MyAnimalController.waypoints: " + GetEntity()->Path() + " has " +
                            std::to_string(waypoints.size()) + " (at least 2 needed); it keeps its way");
    if (!TempTransform && !others.empty()) TempTransform = others.front();
  } else {
    const int pick = GetEngine().GetRandom().Range(0, static_cast<int>(others.size()));
    TempTransform = others[static_cast<size_t>(pick)];
  }
  if (Entity* target = TempTransform.get())
    if (NavMeshAgent* agent = Agent()) agent->SetDestination(target->Position());
  return TempTransform.get();
}

void MyAnimalController::OnFixedUpdate() {
  NavMeshAgent* agent = Agent();
  // Only an agent on its way can arrive: one without a path (off the mesh) keeps still
  // instead of drawing a new waypoint every step.
  if (agent && agent->HasPath() && agent->RemainingDistance() <= agent->stoppingDistance) GetRandomSpawnPoint();
}

void MyAnimalController::AiHit() {
  auto* source = GetComponent<AudioSource>();
  if (!isHuman) {
    if (source) source->Play();
    if (Entity* s = smoke.get()) {
      s->SetActive(true);
      Invoke("ParticleOn", kSmokeSeconds);
    }
  } else if (!CivillianMaleClips.empty()) {
    const int pick = GetEngine().GetRandom().Range(0, static_cast<int>(CivillianMaleClips.size()));
    if (source) source->PlayOneShot(CivillianMaleClips[static_cast<size_t>(pick)], 1.0f);
  }
  GetRandomSpawnPoint();
  if (Animator* anim = Anim()) anim->SetSpeed(2);
  if (NavMeshAgent* agent = Agent()) agent->speed = RunSpeed;
  // The first hit of a series ends the run: later hits do not push it back.
  if (!running_) Invoke("BackToWalk", kRunSeconds);
  running_ = true;
}

void MyAnimalController::BackToWalk() {
  running_ = false;
  if (NavMeshAgent* agent = Agent()) agent->speed = WalkSpeed;
  if (Animator* anim = Anim()) anim->SetSpeed(1);
}

void MyAnimalController::ParticleOn() {
  if (Entity* s = smoke.get()) s->SetActive(false);
}

void MyAnimalController::Reflect(ClassBuilder<MyAnimalController>& c) {
  c.Field("waypoints", &MyAnimalController::waypoints);
  c.Field("isHuman", &MyAnimalController::isHuman);
  c.Field("CivillianMaleClips", &MyAnimalController::CivillianMaleClips);
  c.Field("smoke", &MyAnimalController::smoke);
  c.State("WalkSpeed", &MyAnimalController::WalkSpeed);
  c.State("RunSpeed", &MyAnimalController::RunSpeed);
  c.Op("AiHit", &MyAnimalController::AiHit);
  c.Op("ParticleOn", &MyAnimalController::ParticleOn);
  c.Op("BackToWalk", &MyAnimalController::BackToWalk);
}

}  // namespace outpost
