#pragma once
// The motions of people, as poses sampled from time: standing, walking and running legs
// (one gait phase, so a walk blends into a run without the legs crossing), the ways a gun is
// held (low at the ready, shouldered to aim, kicked back by a shot, tilted for a new
// magazine), arms swinging for the unarmed, a flinch when hit, a fall when killed, the limp
// body a ragdoll carries, and the dance at the end of a mission. Angles are degrees; a limb's
// forward swing is a negative turn about x (its lower end moves towards +z).
#include "platform/core/Math.h"
#include "render/Skeleton.h"
#include "render/WeaponModels.h"

namespace outpost::render {

enum class Gait : uint8_t { Stand, Walk, Run };
enum class GunAct : uint8_t { LowReady, Aim, Fire, Reload };

// Legs, hips and the spine's sway; `phase` 0..1 through a stride of two steps, `time` seconds
// (breathing and weight shift while standing).
Pose GaitPose(Gait gait, float phase, float time);
// The arms of someone carrying nothing, swinging with the stride (or pumping at a run).
void SwingArms(Pose& pose, Gait gait, float phase);
// The trunk's share of holding a gun: a turn of the hips and chest towards the gun side and
// the head looking down the sights.
void TrunkForGun(Pose& pose, GunAct act, float weight);

// Where the gun is, in figure space (the grip's place and the gun's turn), before the body's
// sway moves it.
struct GunHold {
  Vec3 grip{};
  Quat turn{};
  float leftHandOnGun = 1;   // 1: the support hand on the handguard; 0: at `leftHand`
  Vec3 leftHand{};           // figure space, when it leaves the gun (reload)
  bool magazineInHand = false;
};
// `sinceShot` seconds since the last shot (recoil), `reload` 0..1 through a magazine change.
GunHold HoldGun(const WeaponModel& gun, GunAct act, float sinceShot, float reload);
GunHold BlendHold(const GunHold& a, const GunHold& b, float t);

// A flinch `since` seconds after a hit, `side` -1..1 (from the left or the right); added to the
// pose, gone after 0.4 s.
void AddHitFlinch(Pose& pose, float since, float side);
// A fall, `progress` 0..1: the knees give, then the body goes over backwards and lies still.
Pose DeathPose(float progress);
// Lying loose: what a ragdoll's body carries once it has fallen.
Pose LimpPose();
// Arms up and waving, stepping on the spot.
Pose DancePose(float time);

// Places both arms so the hands meet the gun (the firing hand on the grip, the other on the
// handguard or where the reload takes it), after the rest of the pose is solved.
void ReachGun(const Rig& rig, BoneFrame bones[kBoneCount], const Vec3& grip, const Quat& gunTurn, const Vec3& leftTarget);

}  // namespace outpost::render
