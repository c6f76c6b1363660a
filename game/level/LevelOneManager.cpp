/*
 * Hides the gameplay objects at the start, then waits for the intro's animation to call its
 * methods, which trigger the idle, show the camera path and play the sounds.
 */
#include "game/level/LevelOneManager.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"

namespace outpost {

void LevelOneManager::OnStart() {
  // Any of the four may be unset; null entries are skipped.
  for (Entity* e : {grenade.get(), UI.get(), player.get(), targets.get()})
    if (e) e->SetActive(false);
}

void LevelOneManager::TriggerIdleAnimation() {
  // An unset jack and one without an Animator both end as null and get the same log line.
  Animator* animator = jack ? jack->GetComponent<Animator>() : nullptr;
  if (animator)
    animator->SetTrigger("Idle1");
  else
    LogLine("LevelOneManager.jack: no Animator; the intro's idle is not triggered");
}

// Shows the path object only; what OnStart hid stays hidden here.
void LevelOneManager::SwitchToFirstPerson() {
  if (PathAnimator) PathAnimator->SetActive(true);
}

void LevelOneManager::PlayBreathingSoundEffect() {
  if (source) source->PlayOneShot(breathigSound, 1.0f);
}

void LevelOneManager::JumpOnFloorSoundEffect() {
  if (source) source->PlayOneShot(jumpSoundEffect, 1.0f);
}

void LevelOneManager::Reflect(ClassBuilder<LevelOneManager>& c) {
  c.Field("jack", &LevelOneManager::jack);
  c.Field("PathAnimator", &LevelOneManager::PathAnimator);
  c.Field("UI", &LevelOneManager::UI);
  c.Field("player", &LevelOneManager::player);
  c.Field("targets", &LevelOneManager::targets);
  c.Field("grenade", &LevelOneManager::grenade);
  c.Field("source", &LevelOneManager::source);
  c.Field("breathigSound", &LevelOneManager::breathigSound);
  c.Field("jumpSoundEffect", &LevelOneManager::jumpSoundEffect);
  // The animation calls these by name, so the strings must match the ones it uses.
  c.Op("TriggerIdleAnimation", &LevelOneManager::TriggerIdleAnimation);
  c.Op("SwitchToFirstPerson", &LevelOneManager::SwitchToFirstPerson);
  c.Op("PlayBreathingSoundEffect", &LevelOneManager::PlayBreathingSoundEffect);
  c.Op("JumpOnFloorSoundEffect", &LevelOneManager::JumpOnFloorSoundEffect);
}

}  // namespace outpost
