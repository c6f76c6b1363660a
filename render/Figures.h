#pragma once
// Which animated objects are drawn as figures (soldiers, the boss, civilians, hens) and the
// pose their animation controller reports: a short rule table (FigureKindOf); add a row there
// for a new kind of object. CharacterAnimator poses them, CharacterModels dresses them.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace outpost {
class Entity;
}

namespace outpost::render {

// Animal is a four-legged beast (a dog, a deer); hens and civilians have models of their own.
// Ally is the player's side in a team match, in a uniform of its own.
enum class FigureKind { None, Soldier, Ally, Boss, Animal, Civilian, Hen };

enum class PoseKind { Idle, Walk, Run, Shoot, Die, Ragdoll, Dance };

struct FigurePose {
  PoseKind kind = PoseKind::Idle;
  float time = 0;       // seconds in the state (limb swing)
  float progress = 1;   // 0..1 through a one-off state (falling over)
};

// The figure of an object, from its tag, its name and its components; None when it is not
// drawn as one.
FigureKind FigureKindOf(const Entity& e);
// The pose of an object from its Animator's current state name ("idle", "walk", "Run",
// "shoot", "die", "ragdoll", "dance"...; unknown names stand idle).
FigurePose PoseOf(const Entity& e);
PoseKind PoseFromStateName(const std::string& state);

}  // namespace outpost::render
