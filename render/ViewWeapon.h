#pragma once
// The weapon in the player's hands, drawn in the camera's space (x right, y up, z forward,
// metres): the model of the weapon drawn, the player's sleeves and gloves (the character the
// player equipped), and its motions: raised when drawn, kicked back by each shot, tilted while
// a magazine comes out and goes in, a knife swung, a grenade thrown, a sway while walking,
// brought to the middle while aiming.
#include <vector>

#include "platform/core/Math.h"
#include "render/CharacterModels.h"
#include "render/WeaponModels.h"

namespace outpost::render {

struct ViewWeaponState {
  WeaponModelId model = WeaponModelId::Ak47;
  float kick = 0;        // 0..1: just fired (1) back to rest (0)
  float reload = -1;     // 0..1 through a reload; below 0 none
  float equip = 1;       // 0 just drawn .. 1 ready
  float swing = -1;      // 0..1 through a melee swing or a throw; below 0 none
  float bobPhase = 0;    // radians of the walking sway
  float bobAmount = 0;   // 0 standing .. 1 running
  float aim = 0;         // 0 from the hip .. 1 zoomed in
  float spin = 0;        // radians the Gatling's barrels have turned
  CharacterKind sleeves = CharacterKind::Hero0;
};

// Adds the parts; returns the muzzle in camera space (where the player's flashes and tracers
// start).
Vec3 BuildViewWeapon(const ViewWeaponState& s, std::vector<ModelPart>& out);

// Adds a weapon model's parts placed at `at`/`turn` (in whatever space those are in), the
// magazine moved by `magazineOffset` (a reload) and the spinning parts turned by `spin`.
void AddWeaponParts(const WeaponModel& m, Vec3 at, Quat turn, float spin, Vec3 magazineOffset, std::vector<ModelPart>& out);

}  // namespace outpost::render
