#pragma once
// Low-poly stand-ins for animated objects (soldiers, bosses, animals): a handful of boxes
// posed from the state their animation controller reports. Which figure an object gets is a
// short rule table (FigureKindOf); add a row there for a new kind of object.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace outpost {
class Entity;
}

namespace outpost::render {

enum class FigureKind { None, Soldier, Boss, Animal };

enum class PoseKind { Idle, Walk, Run, Shoot, Die, Ragdoll };

struct Pose {
  PoseKind kind = PoseKind::Idle;
  float time = 0;       // seconds in the state (limb swing)
  float progress = 1;   // 0..1 through a one-off state (falling over)
};

// One box of a figure: hung from `pivot` (figure space, m), turned by `rotation`, its centre
// `offset` from the pivot in the turned frame.
struct FigurePart {
  Vec3 pivot{};
  Quat rotation{};
  Vec3 offset{};
  Vec3 size{};
  Color color{};
};

// The figure of an object, from its tag and components; None when it is not drawn as one.
FigureKind FigureKindOf(const Entity& e);
// The pose of an object from its Animator's current state name ("idle", "walk", "Run",
// "shoot", "die", "ragdoll"...; unknown names stand idle).
Pose PoseOf(const Entity& e);
PoseKind PoseFromStateName(const std::string& state);
void BuildFigure(FigureKind kind, const Pose& pose, std::vector<FigurePart>& out);

}  // namespace outpost::render
