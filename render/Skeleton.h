#pragma once
// The bones people are drawn on (soldiers, the boss, civilians, the portraits): a hip root with
// a spine, a head, two arms and two legs. A pose turns each bone from its rest direction
// (limbs hang straight down, the figure faces +z) and may move and turn the whole figure;
// Solve() gives every bone's place in figure space (metres, y up, +z forward, origin between
// the feet), and the parts of a character model hang from those places.
#include <cstdint>

#include "platform/core/Math.h"

namespace outpost::render {

enum class Bone : uint8_t {
  Hips, Spine, Chest, Neck, Head,
  UpperArmL, ForearmL, HandL, UpperArmR, ForearmR, HandR,
  ThighL, ShinL, FootL, ThighR, ShinR, FootR,
  Count
};
constexpr int kBoneCount = static_cast<int>(Bone::Count);
constexpr int BoneIndex(Bone b) { return static_cast<int>(b); }

// Where each bone starts, from its parent's start, at rest (metres).
struct Rig {
  Vec3 offset[kBoneCount];
  float upperArm = 0.29f, forearm = 0.27f;  // shoulder to elbow, elbow to the middle of the hand
  static Rig Person(float scale);
};

struct Pose {
  Quat local[kBoneCount];  // each bone's turn from rest, in its parent's frame
  Vec3 rootOffset{};       // the hips moved from their rest place (bob, crouch, fall)
  Quat rootTurn{};         // the whole figure turned about the point between the feet
};

struct BoneFrame {
  Vec3 position{};  // where the bone starts, figure space
  Quat rotation{};  // its frame: y along the bone towards its parent, z forward
};

int ParentOf(Bone b);  // -1 for the hips
void Solve(const Rig& rig, const Pose& pose, BoneFrame out[kBoneCount]);
// Bone by bone: slerp of the turns, lerp of the offsets; t = 0 gives a, 1 gives b.
Pose Blend(const Pose& a, const Pose& b, float t);

// A rotation whose y axis is `yAxis` and whose z axis is as near `zHint` as can be.
Quat FrameFromAxes(Vec3 yAxis, Vec3 zHint);
// Two-bone reach: from `root` with bone lengths `a` and `b` towards `target`, bending towards
// `pole`; gives the middle joint. A target out of reach is met along the straight line.
Vec3 ReachJoint(Vec3 root, Vec3 target, float a, float b, Vec3 pole);

}  // namespace outpost::render
