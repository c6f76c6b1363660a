#pragma once
// What the weapon in hand is good for, as the autopilot judges it: worked out once from the
// weapon's record, and the chance that a shot from where the crosshair sits lands on a part
// of a target. Plain arithmetic, shared by the senses and the decision.
#include "platform/fps/WeaponDefinition.h"

namespace outpost::autopilot {

// The parts of a soldier it judges a shot against, metres: half the width and height of the
// body, the radius of the head.
constexpr float kBodyHalfWidth = 0.28f;
constexpr float kBodyHalfHeight = 0.5f;
constexpr float kHeadRadius = 0.12f;

struct Handling {
  bool melee = false, automatic = false, magazine = false;
  float spread = 0;          // degrees
  int pellets = 1;
  float reach = 0;           // metres a shot or strike reaches
  float effectiveRange = 0;  // metres within which a settled shot hits the body half the time
  float fightRange = 0;      // metres it wants between itself and its target
};

// `def` may be null (nothing in hand). It fights at most `preferredRange` metres off.
Handling HandlingOf(const WeaponDefinition* def, float preferredRange);

// The chance that one shot (one pellet) lands on a target part `halfWidth` × `halfHeight`
// metres across at `distance` metres, the crosshair sitting `offYaw`, `offPitch` degrees off
// its middle.
float HitChance(float offYaw, float offPitch, float halfWidth, float halfHeight, float distance, const Handling& h);

}  // namespace outpost::autopilot
