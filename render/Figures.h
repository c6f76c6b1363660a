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

enum class FigureKind { None, Soldier, Ally, Boss, Animal };

enum class PoseKind { Idle, Walk, Run, Shoot, Die, Ragdoll, Dance };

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
// "shoot", "die", "ragdoll", "dance"...; unknown names stand idle).
Pose PoseOf(const Entity& e);
PoseKind PoseFromStateName(const std::string& state);
void BuildFigure(FigureKind kind, const Pose& pose, std::vector<FigurePart>& out);

// The weapon in the player's hands, in camera space (x right, y up, z forward, metres).
enum class ViewWeaponKind { None, Knife, Pistol, Rifle, Shotgun, Sniper, Gatling, Launcher, Grenade };
// The look of a weapon from its definition: the kind of weapon, then words of its name
// (the rule table in Figures.cpp), then the pellets of a shotgun; a gun is a rifle otherwise.
ViewWeaponKind ViewWeaponOf(const std::string& name, int kind /*WeaponKind*/, int pellets);
// `kick` 0..1 is the recoil just after a shot (the weapon pulled back and up). Returns the
// muzzle point, where flashes and tracers of the player's shots start.
Vec3 BuildViewWeapon(ViewWeaponKind kind, float kick, std::vector<FigurePart>& out);

}  // namespace outpost::render
