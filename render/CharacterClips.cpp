/*
 * Builds character poses from formulas instead of stored clips. The pose functions return or
 * adjust local joint turns in degrees and take all timing as arguments, so equal inputs give equal
 * poses. Gun holds are computed apart, in figure space, from the act, the time since the shot and
 * the reload progress. ReachGun comes last: it needs solved bone frames and replaces the arms'
 * frames so that the hands meet the gun.
 */
#include "render/CharacterClips.h"

#include <cmath>

namespace outpost::render {

namespace {

constexpr float kTau = 6.2831853f;

Quat Pitch(float deg) { return Quat::Euler(deg, 0, 0); }
Quat Turn(float pitch, float yaw, float roll) { return Quat::Euler(pitch, yaw, roll); }
// The two edges must differ, since their distance is the divisor.
float Smooth(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
// Returns a reference into the pose, so assigning to the result sets the joint.
Quat& L(Pose& p, Bone b) { return p.local[BoneIndex(b)]; }

void Leg(Pose& p, Bone thigh, Bone shin, Bone foot, float swing, float knee, float toe, float roll = 0) {
  L(p, thigh) = Turn(-swing, 0, roll);
  L(p, shin) = Pitch(knee);
  // Cancels the thigh and shin pitch so that the sole stays level apart from `toe`. For a swing of
  // 7 and a knee of 6, -7 + 6 + 1 = 0.
  L(p, foot) = Pitch(swing - knee - toe);
}

}  // namespace

Pose GaitPose(Gait gait, float phase, float time) {
  Pose p;
  // The right leg uses the negated values, which puts it half a stride behind the left.
  const float s = std::sin(kTau * phase), c = std::cos(kTau * phase);
  switch (gait) {
    case Gait::Stand: {
      // A staggered stance, breathing, the weight drifting from foot to foot.
      float breath = std::sin(kTau * time / 3.2f);
      Leg(p, Bone::ThighL, Bone::ShinL, Bone::FootL, 7, 6, 0, -4);
      Leg(p, Bone::ThighR, Bone::ShinR, Bone::FootR, -5, 9, 0, 4);
      p.rootOffset = {0.012f * std::sin(kTau * time / 5.0f), -0.02f, 0};
      L(p, Bone::Chest) = Pitch(1.2f * breath);
      L(p, Bone::Neck) = Pitch(-0.8f * breath);
      break;
    }
    case Gait::Walk: {
      float aL = 24 * s;
      // Each knee bends during its own half of the stride: at phase 0 the left is at 53 degrees
      // and the right at 5, and at phase 0.5 they trade.
      float kneeL = 5 + 48 * std::pow(std::fmax(0.0f, c), 2.0f), kneeR = 5 + 48 * std::pow(std::fmax(0.0f, -c), 2.0f);
      Leg(p, Bone::ThighL, Bone::ShinL, Bone::FootL, aL, kneeL, 10 * std::fmax(0.0f, s));
      Leg(p, Bone::ThighR, Bone::ShinR, Bone::FootR, -aL, kneeR, 10 * std::fmax(0.0f, -s));
      // The bob runs at twice the stride's rate, once per step, between 0 and -0.04.
      p.rootOffset = {0.015f * s, -0.02f + 0.02f * std::cos(2 * kTau * phase), 0};
      L(p, Bone::Hips) = Turn(0, 5 * s, 0);
      // The spine turns against the hips, so the shoulders counter the pelvis.
      L(p, Bone::Spine) = Turn(3, -7 * s, 0);
      break;
    }
    case Gait::Run: {
      float aL = 40 * s;
      float kneeL = 14 + 88 * std::pow(std::fmax(0.0f, c), 1.5f), kneeR = 14 + 88 * std::pow(std::fmax(0.0f, -c), 1.5f);
      Leg(p, Bone::ThighL, Bone::ShinL, Bone::FootL, aL + 8, kneeL, 0);
      Leg(p, Bone::ThighR, Bone::ShinR, Bone::FootR, -aL + 8, kneeR, 0);
      // Here the bob is the reverse of the walk's: lowest, -0.09, at phase 0 and highest, -0.03, a
      // quarter stride later.
      p.rootOffset = {0.02f * s, -0.06f - 0.03f * std::cos(2 * kTau * phase), 0.02f};
      L(p, Bone::Hips) = Turn(6, 8 * s, 0);
      L(p, Bone::Spine) = Turn(8, -12 * s, 0);
      // Takes back 10 of the 14 degrees of forward lean from hips and spine, so the head stays
      // nearly upright.
      L(p, Bone::Neck) = Pitch(-10);
      break;
    }
  }
  // Arms hang loose until something takes them.
  L(p, Bone::UpperArmL) = Turn(0, 0, -6);
  L(p, Bone::UpperArmR) = Turn(0, 0, 6);
  L(p, Bone::ForearmL) = Pitch(-10);
  L(p, Bone::ForearmR) = Pitch(-10);
  return p;
}

void SwingArms(Pose& p, Gait gait, float phase) {
  const float s = std::sin(kTau * phase);
  float swing = gait == Gait::Run ? 45.0f : gait == Gait::Walk ? 26.0f : 0.0f;
  float elbow = gait == Gait::Run ? 85.0f : 12.0f;
  // The sign is opposite to the thigh on the same side, so each arm swings against its leg. These
  // lines assign, replacing the loose arms set by GaitPose.
  L(p, Bone::UpperArmL) = Turn(swing * s, 0, -7);
  L(p, Bone::UpperArmR) = Turn(-swing * s, 0, 7);
  // When walking, the elbow bends further on one half of the swing only, from 12 up to 26 degrees.
  L(p, Bone::ForearmL) = Pitch(-elbow - (gait == Gait::Walk ? 14 * std::fmax(0.0f, -s) : 0));
  L(p, Bone::ForearmR) = Pitch(-elbow - (gait == Gait::Walk ? 14 * std::fmax(0.0f, s) : 0));
}

void TrunkForGun(Pose& p, GunAct act, float weight) {
  // A shooter stands bladed to the gun side and looks straight down the sights.
  float hips = act == GunAct::LowReady ? 10.0f : 16.0f, chest = act == GunAct::LowReady ? 4.0f : 10.0f;
  float head = act == GunAct::Aim || act == GunAct::Fire ? 8.0f : act == GunAct::Reload ? 22.0f : 2.0f;
  // Multiplied onto the gait's turns rather than assigned, so the sway of the walk or run survives
  // under the gun stance.
  L(p, Bone::Hips) = L(p, Bone::Hips) * Turn(0, hips * weight, 0);
  L(p, Bone::Chest) = L(p, Bone::Chest) * Turn(2 * weight, chest * weight, 0);
  // The head undoes the yaw added to hips and chest, 16 + 10 = 26 degrees when aiming. The larger
  // pitch during a reload tips it towards the hands.
  L(p, Bone::Head) = L(p, Bone::Head) * Turn(head * weight, -(hips + chest) * weight, 0);
}

GunHold HoldGun(const WeaponModel& gun, GunAct act, float sinceShot, float reload) {
  GunHold h;
  Vec3 pocket{0.17f, 1.46f, 0.03f};  // the right shoulder's pocket, where a stock rests
  switch (gun.hold) {
    case HoldStyle::Rifle:
      if (act == GunAct::LowReady) {
        pocket = {0.15f, 1.36f, 0.08f};
        h.turn = Turn(32, -22, 0);
      } else if (act == GunAct::Reload) {
        pocket = {0.13f, 1.34f, 0.1f};
        h.turn = Turn(20, -25, 28);
      }
      // Solved from the stock, so whatever the gun's turn, its butt lands exactly on the pocket.
      // Aiming and firing keep the default turn and pocket.
      h.grip = pocket - h.turn * gun.stock;
      break;
    case HoldStyle::Pistol:
      h.grip = act == GunAct::LowReady ? Vec3{0.1f, 1.12f, 0.3f} : act == GunAct::Reload ? Vec3{0.06f, 1.3f, 0.35f}
                                                                                        : Vec3{0.06f, 1.45f, 0.52f};
      h.turn = act == GunAct::LowReady ? Turn(55, -10, 0) : act == GunAct::Reload ? Turn(10, -20, 45) : Quat{};
      break;
    case HoldStyle::Heavy:
      h.grip = {0.2f, 1.08f, 0.28f};
      h.turn = act == GunAct::LowReady ? Turn(10, -8, 0) : act == GunAct::Reload ? Turn(16, -20, 20) : Turn(-4, 0, 0);
      break;
    case HoldStyle::Melee:
    case HoldStyle::Thrown:
      h.grip = {0.24f, 0.98f, 0.16f};
      h.turn = Turn(60, 0, 0);
      break;
  }
  if (act == GunAct::Fire && sinceShot >= 0 && sinceShot < 0.3f) {
    // Recoil: the gun jumps back and its muzzle climbs, settling within a tenth of a second.
    float k = std::exp(-sinceShot / 0.05f);
    // The kick is in the gun's own frame and uses the turn before the climb is added. The factor k
    // falls from 1 at the shot to about 0.14 after 0.1 s.
    h.grip = h.grip - h.turn * Vec3{0, -0.01f * k, 0.035f * k};
    h.turn = Normalized(h.turn * Pitch(-5 * k));
  }
  // Taken after the recoil, so the support hand moves with the gun.
  Vec3 onGun = h.grip + h.turn * gun.support;
  if (gun.hold == HoldStyle::Melee || gun.hold == HoldStyle::Thrown) onGun = {-0.24f, 0.86f, 0.04f};  // hangs free
  h.leftHand = onGun;
  if (act == GunAct::Reload) {
    // The support hand goes to the magazine, down to a pouch with the old one, back up with
    // a new one, seats it and returns to the handguard.
    Vec3 well = h.grip + h.turn * gun.magazineWell, pouch{-0.12f, 1.2f, 0.2f};
    // Clamped because the caller passes a huge value when no reload has happened; that lands on
    // the last stage, with the hand back on the gun.
    float r = Clamp01(reload);
    if (r < 0.15f) {
      // Each stage starts where the one before ended, so the hand's path has no jumps. With a 0.9
      // s reload this first stage lasts 0.135 s.
      h.leftHand = Lerp(onGun, well, Smooth(0, 1, r / 0.15f));
    } else if (r < 0.4f) {
      h.leftHand = Lerp(well, pouch, Smooth(0, 1, (r - 0.15f) / 0.25f));
      h.magazineInHand = true;
    } else if (r < 0.5f) {
      h.leftHand = pouch;
      h.magazineInHand = true;
    } else if (r < 0.75f) {
      h.leftHand = Lerp(pouch, well, Smooth(0, 1, (r - 0.5f) / 0.25f));
      h.magazineInHand = true;
    } else if (r < 0.85f) {
      h.leftHand = well;
      // The magazine leaves the hand at 0.8, while the hand is still at the well, so it vanishes
      // where it is seated.
      h.magazineInHand = r < 0.8f;
    } else {
      h.leftHand = Lerp(well, onGun, Smooth(0, 1, (r - 0.85f) / 0.15f));
    }
  }
  return h;
}

GunHold BlendHold(const GunHold& a, const GunHold& b, float t) {
  if (t <= 0) return a;
  if (t >= 1) return b;
  GunHold h;
  h.grip = Lerp(a.grip, b.grip, t);
  h.turn = Slerp(a.turn, b.turn, t);
  h.leftHand = Lerp(a.leftHand, b.leftHand, t);
  // A flag cannot be interpolated, so it switches at the middle of the blend.
  h.magazineInHand = t < 0.5f ? a.magazineInHand : b.magazineInHand;
  return h;
}

void AddHitFlinch(Pose& p, float since, float side) {
  // Also turns away NaN, negative ages and the huge age that stands for "never hit".
  if (!(since >= 0) || since > 0.4f) return;
  // Quick into the flinch (80 ms), slower out.
  float e = since < 0.08f ? since / 0.08f : std::exp(-(since - 0.08f) / 0.09f);
  // The strength `e` is 0.5 at 40 ms, 1 at 80 ms and about 0.37 at 170 ms. By the cutoff at 0.4 s
  // it is below 0.03, so ending there does not show.
  L(p, Bone::Chest) = L(p, Bone::Chest) * Turn(-14 * e, 8 * side * e, 10 * side * e);
  L(p, Bone::Head) = L(p, Bone::Head) * Turn(-12 * e, 0, 6 * side * e);
  p.rootOffset = p.rootOffset + Vec3{0, -0.02f * e, -0.04f * e};
}

Pose DeathPose(float progress) {
  Pose p;
  float d = Clamp01(progress);
  float give = Smooth(0, 0.35f, d);              // the knees give
  // Starts before the knees have fully given at 0.35, so the two motions overlap. After squaring,
  // a progress of 0.625 gives 0.25.
  float fall = Clamp01((d - 0.25f) / 0.75f);
  fall = fall * fall;                            // gravity: slow at first
  // The knees straighten again as the body goes over, from 70 degrees to 31.5 at the end.
  float knee = 70 * give * (1 - 0.55f * fall);
  Leg(p, Bone::ThighL, Bone::ShinL, Bone::FootL, 42 * give * (1 - 0.4f * fall), knee, 0, -5);
  Leg(p, Bone::ThighR, Bone::ShinR, Bone::FootR, 30 * give * (1 - 0.4f * fall), knee * 0.8f, 0, 5);
  L(p, Bone::Spine) = Pitch(16 * give - 14 * fall);
  L(p, Bone::Head) = Pitch(20 * give - 34 * fall);
  L(p, Bone::UpperArmL) = Turn(-20 * give, 0, -(15 + 55 * fall));
  L(p, Bone::UpperArmR) = Turn(-10 * give, 0, 12 + 60 * fall);
  L(p, Bone::ForearmL) = Pitch(-25);
  L(p, Bone::ForearmR) = Pitch(-35);
  // The drop from the buckling knees fades out with the fall, because the root turn is then what
  // brings the body down.
  p.rootOffset = {0, -0.32f * give * (1 - fall), 0.14f * fall};
  p.rootTurn = Pitch(-86 * fall);
  return p;
}

Pose LimpPose() {
  Pose p;
  // The negative toe value tips the foot 20 degrees away from level. The root is left alone here,
  // since the caller takes the figure's place and turn from the ragdoll.
  Leg(p, Bone::ThighL, Bone::ShinL, Bone::FootL, 12, 22, -20, -8);
  Leg(p, Bone::ThighR, Bone::ShinR, Bone::FootR, 4, 10, -25, 6);
  L(p, Bone::UpperArmL) = Turn(-15, 0, -62);
  L(p, Bone::UpperArmR) = Turn(-30, 0, 48);
  L(p, Bone::ForearmL) = Pitch(-20);
  L(p, Bone::ForearmR) = Pitch(-45);
  L(p, Bone::Head) = Turn(-10, 25, 0);
  return p;
}

Pose DancePose(float time) {
  Pose p;
  const float rate = 7.0f;
  // The sway runs at half the rate of the steps, about 1.8 s against 0.9 s, so the body leans one
  // way per full pair of steps.
  float s = std::sin(time * rate), sway = std::sin(time * rate * 0.5f);
  // Clamping `s` and `-s` at zero lifts one leg at a time.
  Leg(p, Bone::ThighL, Bone::ShinL, Bone::FootL, 18 * std::fmax(0.0f, s), 30 * std::fmax(0.0f, s), 0, -5);
  Leg(p, Bone::ThighR, Bone::ShinR, Bone::FootR, 18 * std::fmax(0.0f, -s), 30 * std::fmax(0.0f, -s), 0, 5);
  p.rootOffset = {0, -0.03f + 0.05f * std::fabs(s), 0};
  p.rootTurn = Turn(0, 10 * sway, 6 * sway);
  L(p, Bone::UpperArmL) = Turn(-150 - 25 * s, 0, -15);
  L(p, Bone::UpperArmR) = Turn(-150 + 25 * s, 0, 15);
  L(p, Bone::ForearmL) = Pitch(-30);
  L(p, Bone::ForearmR) = Pitch(-30);
  L(p, Bone::Head) = Turn(-8, 0, 8 * sway);
  return p;
}

void ReachGun(const Rig& rig, BoneFrame b[kBoneCount], const Vec3& grip, const Quat& gunTurn, const Vec3& leftTarget) {
  Vec3 forward = gunTurn * Vec3{0, 0, 1};
  auto arm = [&](Bone upper, Bone fore, Bone hand, Vec3 target, Vec3 pole) {
    Vec3 shoulder = b[BoneIndex(upper)].position;
    Vec3 elbow = ReachJoint(shoulder, target, rig.upperArm, rig.forearm, pole);
    Vec3 toHand = target - elbow;
    // If the target is out of reach, the wrist stops one forearm's length from the elbow, so the
    // arm never stretches and the hand falls short of the gun.
    Vec3 wrist = Length(toHand) > rig.forearm ? elbow + Normalized(toHand) * rig.forearm : target;
    // The shoulder stays where the solved trunk put it; only the frames from there down the arm
    // are rewritten.
    b[BoneIndex(upper)].rotation = FrameFromAxes(shoulder - elbow, forward);
    b[BoneIndex(fore)].position = elbow;
    b[BoneIndex(fore)].rotation = FrameFromAxes(elbow - wrist, forward);
    b[BoneIndex(hand)].position = wrist;
    b[BoneIndex(hand)].rotation = gunTurn;
  };
  // The last vector steers the elbow down and out to its own side, hence the opposite x signs for
  // the two arms.
  arm(Bone::UpperArmR, Bone::ForearmR, Bone::HandR, grip, Vec3{0.8f, -1.0f, -0.3f});
  arm(Bone::UpperArmL, Bone::ForearmL, Bone::HandL, leftTarget, Vec3{-0.5f, -1.0f, -0.1f});
}

}  // namespace outpost::render
