#include "render/Skeleton.h"

#include <cmath>

namespace outpost::render {

namespace {

constexpr int kParent[kBoneCount] = {
    -1,                                      // hips
    BoneIndex(Bone::Hips), BoneIndex(Bone::Spine), BoneIndex(Bone::Chest), BoneIndex(Bone::Neck),
    BoneIndex(Bone::Chest), BoneIndex(Bone::UpperArmL), BoneIndex(Bone::ForearmL),
    BoneIndex(Bone::Chest), BoneIndex(Bone::UpperArmR), BoneIndex(Bone::ForearmR),
    BoneIndex(Bone::Hips), BoneIndex(Bone::ThighL), BoneIndex(Bone::ShinL),
    BoneIndex(Bone::Hips), BoneIndex(Bone::ThighR), BoneIndex(Bone::ShinR),
};

}  // namespace

int ParentOf(Bone b) { return kParent[BoneIndex(b)]; }

Rig Rig::Person(float scale) {
  // A soldier 1.85 m to the top of the head: hips at 0.98 m, ankles at 0.08 m.
  Rig r;
  const Vec3 offsets[kBoneCount] = {
      {0, 0.98f, 0},       // hips
      {0, 0.12f, 0},       // spine
      {0, 0.24f, 0},       // chest
      {0, 0.24f, 0},       // neck
      {0, 0.08f, 0.01f},   // head
      {-0.19f, 0.16f, 0},  // left shoulder
      {0, -0.29f, 0},      // left elbow
      {0, -0.27f, 0},      // left hand
      {0.19f, 0.16f, 0},   // right shoulder
      {0, -0.29f, 0},
      {0, -0.27f, 0},
      {-0.105f, -0.05f, 0},  // left hip joint
      {0, -0.43f, 0},        // knee
      {0, -0.42f, 0},        // ankle
      {0.105f, -0.05f, 0},
      {0, -0.43f, 0},
      {0, -0.42f, 0},
  };
  for (int i = 0; i < kBoneCount; ++i) r.offset[i] = offsets[i] * scale;
  r.upperArm = 0.29f * scale;
  r.forearm = 0.27f * scale;
  return r;
}

void Solve(const Rig& rig, const Pose& pose, BoneFrame out[kBoneCount]) {
  // Parents come before their children in the bone list.
  for (int i = 0; i < kBoneCount; ++i) {
    int p = kParent[i];
    if (p < 0) {
      out[i].position = pose.rootTurn * (rig.offset[i] + pose.rootOffset);
      out[i].rotation = Normalized(pose.rootTurn * pose.local[i]);
    } else {
      out[i].position = out[p].position + out[p].rotation * rig.offset[i];
      out[i].rotation = Normalized(out[p].rotation * pose.local[i]);
    }
  }
}

Pose Blend(const Pose& a, const Pose& b, float t) {
  if (t <= 0) return a;
  if (t >= 1) return b;
  Pose out;
  for (int i = 0; i < kBoneCount; ++i) out.local[i] = Slerp(a.local[i], b.local[i], t);
  out.rootOffset = Lerp(a.rootOffset, b.rootOffset, t);
  out.rootTurn = Slerp(a.rootTurn, b.rootTurn, t);
  return out;
}

Quat FrameFromAxes(Vec3 yAxis, Vec3 zHint) {
  Vec3 y = Normalized(yAxis);
  if (Length(y) < 1e-6f) return {};
  Vec3 z = zHint - y * Dot(zHint, y);
  if (Length(z) < 1e-5f) {
    Vec3 other = std::fabs(y.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    z = other - y * Dot(other, y);
  }
  z = Normalized(z);
  // Left-handed axes: x = y × z (with +Y up and +Z forward, +X is right).
  Vec3 x = Cross(y, z);
  // Rotation matrix columns x, y, z to a quaternion.
  float m00 = x.x, m01 = y.x, m02 = z.x;
  float m10 = x.y, m11 = y.y, m12 = z.y;
  float m20 = x.z, m21 = y.z, m22 = z.z;
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Normalized(q);
}

Vec3 ReachJoint(Vec3 root, Vec3 target, float a, float b, Vec3 pole) {
  Vec3 d = target - root;
  float len = Length(d);
  if (len < 1e-5f) return root + Normalized(pole) * a;
  Vec3 dir = d / len;
  float reach = std::fmin(len, (a + b) * 0.999f);
  // The law of cosines gives how far along the line the joint sits and how far off it.
  float along = (a * a - b * b + reach * reach) / (2 * reach);
  float off = std::sqrt(std::fmax(0.0f, a * a - along * along));
  Vec3 side = pole - dir * Dot(pole, dir);
  side = Length(side) > 1e-5f ? Normalized(side) : Vec3{0, -1, 0};
  return root + dir * along + side * off;
}

}  // namespace outpost::render
