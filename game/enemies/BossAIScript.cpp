/*
 * Each frame measures the distance to the player and has the boss chase, halt for a shot or idle.
 * OnUpdate deals no damage itself: it picks the animation and the agent's destination, and
 * ShootEvent rolls for the hit. Die turns the agent off, which OnUpdate checks first, so a dead
 * boss neither moves nor changes animation from here.
 */
#include "game/enemies/BossAIScript.h"

#include "platform/ai/TeamMember.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fps/SurfaceIdentifier.h"
#include "platform/nav/NavMeshAgent.h"

namespace outpost {

void BossAIScript::OnCreate() {
  DamageReceiver::OnCreate();
  agent_.Reset(GetComponent<NavMeshAgent>());
  animator_.Reset(GetComponent<Animator>());
  if (!agent_)
    GetEngine().LogOnce("BossAIScript.agent/" + GetEntity()->Path(),
                        "BossAIScript: " + GetEntity()->Path() + " has no NavMeshAgent; the boss stands still");
}

void BossAIScript::OnUpdate() {
  NavMeshAgent* agent = agent_.get();
  if (!agent || !agent->Enabled()) return;
  Entity* player = Player.get();
  if (!player) {
    GetEngine().LogOnce("BossAIScript.Player/" + GetEntity()->Path(),
                        "BossAIScript.Player: none configured on " + GetEntity()->Path() + "; the boss stands still");
    return;
  }
  const Vec3 self = GetEntity()->Position();
  dist = Distance(player->Position(), self);
  const bool follow = dist <= FollowDistance;
  bool shoot = false;
  if (follow) {
    TriggerWalk();
    const float r = GetEngine().GetRandom().Value();
    // The roll is made anew every frame: with AttackProbability 0.25, r must exceed 0.75. At
    // exactly AttackDistance the boss keeps walking, while exactly FollowDistance still counts as
    // following.
    if (r > 1 - AttackProbability && dist < AttackDistance) {
      shoot = true;
      TriggerIdle();
    }
    if (agent->Enabled()) agent->SetDestination(player->Position());
  } else {
    TriggerIdle();
  }
  // Must come after the chase destination above: on a shooting frame the boss's own position
  // replaces the player's, and the next frame without a shot sets the chase again.
  if ((!follow || shoot) && agent->Enabled()) {
    // It stands where it is.
    agent->SetDestination(self);
    // The halt is made by the destination alone, so the agent is left free to move as soon as a
    // new one is set.
    agent->SetStopped(false);
  }
  // When it starts or stops following: a line every frame (the stops to shoot come at
  // random, frame by frame) would bury the log.
  const int branch = follow ? 1 : 0;
  // branch_ starts at -1, so the first frame that has a player logs too.
  if (branch != branch_) {
    branch_ = branch;
    LogLine(std::string(follow ? "W" : "I") + " Follow " + (follow ? "True" : "False") + " Shoot " +
            (shoot ? "True" : "False"));
    if (!follow) LogLine("Idle_ Idle");  // TriggerIdle's line, as it goes idle
  }
}

void BossAIScript::SetTrigger(const char* name) {
  Animator* animator = animator_.get();
  // Called every frame, so a trigger is not raised again for the state already playing. This
  // relies on the animator's states bearing the same names as their triggers.
  if (!animator || animator->CurrentState() == name) return;
  animator->SetTrigger(name);
}

void BossAIScript::TriggerWalk() { SetTrigger("Walk"); }

void BossAIScript::TriggerIdle() { SetTrigger("Idle"); }

void BossAIScript::ShootEvent() {
  if (AudioSource* a = Audio(); a && !GunSound.empty()) a->PlayOneShot(GunSound, 1.0f);
  const float r = GetEngine().GetRandom().Value();
  // The sound above plays for a miss too. With HitAccuracy 0.5, r must exceed 0.5 for the damage
  // to be sent.
  if (r > 1 - HitAccuracy) {
    if (Entity* player = Player.get()) GetEngine().Objects().SendMessage(player, "Damage", OpArg(DamagePoints));
  }
}

void BossAIScript::Die() {
  if (!IsRunning()) return;
  if (AudioSource* a = Audio(); a && !DeathSound.empty()) {
    // In slow motion at a time scale of 0.5 the sound plays at pitch 0.5.
    a->pitch = GetEngine().GetTime().timeScale;
    a->PlayOneShot(DeathSound, 1.0f);
  }
  if (agent_) agent_->SetEnabled(false);
  if (auto* surface = GetComponent<SurfaceIdentifier>()) GetEngine().Objects().Destroy(surface);
  // Out of the fight: soldiers and the autopilot stop aiming at the body.
  if (auto* member = GetComponent<TeamMember>()) member->SetDown(true);
}

void BossAIScript::Reflect(ClassBuilder<BossAIScript>& c) {
  c.Field("Player", &BossAIScript::Player);
  c.Field("AttackDistance", &BossAIScript::AttackDistance);
  c.Field("FollowDistance", &BossAIScript::FollowDistance);
  c.Field("AttackProbability", &BossAIScript::AttackProbability);
  c.Field("HitAccuracy", &BossAIScript::HitAccuracy);
  c.Field("DamagePoints", &BossAIScript::DamagePoints);
  c.Field("GunSound", &BossAIScript::GunSound);
  c.State("dist", &BossAIScript::dist);
  c.Op("ShootEvent", &BossAIScript::ShootEvent);
}

}  // namespace outpost
