#include "render/ViewWeapon.h"

#include <cmath>

#include "render/Skeleton.h"

namespace outpost::render {

namespace {

float Smooth(float t) {
  t = Clamp01(t);
  return t * t * (3 - 2 * t);
}

// Where the grip sits in the camera's space from the hip, per way of holding, and its turn.
struct Rest {
  Vec3 grip;
  Vec3 euler;
};
Rest RestOf(HoldStyle h) {
  switch (h) {
    case HoldStyle::Pistol: return {{0.1f, -0.13f, 0.3f}, {0, -4, 0}};
    case HoldStyle::Heavy: return {{0.17f, -0.22f, 0.34f}, {-2, -4, 0}};
    case HoldStyle::Melee: return {{0.17f, -0.19f, 0.3f}, {-35, -12, -25}};
    case HoldStyle::Thrown: return {{0.16f, -0.17f, 0.3f}, {-10, -10, 0}};
    case HoldStyle::Rifle: break;
  }
  return {{0.12f, -0.15f, 0.26f}, {0, -3, 0}};
}

void Limb(std::vector<ModelPart>& out, Vec3 from, Vec3 to, float thickness, Color c, Surface s) {
  Vec3 d = to - from;
  float len = Length(d);
  if (len < 1e-4f) return;
  // The limb mesh runs along y.
  out.push_back({MeshId::Limb, (from + to) * 0.5f, FrameFromAxes(d, Vec3{0, 1, 0}), {thickness, len, thickness}, c, s});
}

}  // namespace

void AddWeaponParts(const WeaponModel& m, Vec3 at, Quat turn, float spin, Vec3 magazineOffset, std::vector<ModelPart>& out) {
  // The spinning parts turn about the barrels' common axis: the middle of their centres.
  Vec3 axis{};
  int spinning = 0;
  for (const WeaponPart& p : m.parts)
    if (p.spins) {
      axis += p.centre;
      ++spinning;
    }
  if (spinning) axis = axis * (1.0f / static_cast<float>(spinning));
  Quat roll = Quat::AngleAxis(spin * kRadToDeg, Vec3{0, 0, 1});
  for (const WeaponPart& p : m.parts) {
    Vec3 c = p.centre;
    Quat r = p.rotation;
    if (p.spins) {
      Vec3 off{c.x - axis.x, c.y - axis.y, 0};
      c = Vec3{axis.x, axis.y, c.z} + roll * off;
      r = roll * r;
    }
    if (p.magazine) c += magazineOffset;
    out.push_back({p.mesh, at + turn * c, Normalized(turn * r), p.size, p.color, p.surface});
  }
}

Vec3 BuildViewWeapon(const ViewWeaponState& s, std::vector<ModelPart>& out) {
  const WeaponModel& m = WeaponModelOf(s.model);
  Rest rest = RestOf(m.hold);
  Vec3 grip = rest.grip;
  Vec3 euler = rest.euler;
  // Aiming brings the sights towards the middle of the view.
  float aim = Smooth(s.aim);
  if (m.hold == HoldStyle::Rifle || m.hold == HoldStyle::Pistol) {
    grip = Lerp(grip, Vec3{0.0f, -0.085f, m.hold == HoldStyle::Pistol ? 0.32f : 0.22f}, aim);
    euler = euler * (1 - aim);
  }
  // Walking sway, smaller while aiming.
  float bob = s.bobAmount * (1 - 0.7f * aim);
  grip += Vec3{0.008f * std::sin(s.bobPhase), -0.006f * std::fabs(std::cos(s.bobPhase)), 0} * bob;
  // Drawing: up from below the view, muzzle first.
  float e = 1 - Smooth(s.equip);
  grip += Vec3{0.02f * e, -0.22f * e * e, -0.05f * e};
  euler += Vec3{35 * e, 0, -10 * e};
  // Recoil: back and up, quickly.
  float k = Clamp01(s.kick);
  if (m.hold != HoldStyle::Melee && m.hold != HoldStyle::Thrown) {
    float heavy = m.hold == HoldStyle::Heavy ? 0.4f : 1.0f;
    grip += Vec3{0, 0.008f * k, -0.045f * k * heavy};
    euler += Vec3{-7 * k * heavy, 0, 1.5f * k};
  }
  // Reload: the weapon tips over and drops a little while the magazine comes out and goes in.
  Vec3 magazine{};
  float leftToMagazine = 0;
  if (s.reload >= 0) {
    float r = Clamp01(s.reload);
    float tip = Smooth(r / 0.15f) * (1 - Smooth((r - 0.85f) / 0.15f));
    grip += Vec3{-0.02f * tip, -0.05f * tip, 0};
    euler += Vec3{14 * tip, -8 * tip, 32 * tip};
    float out1 = Smooth((r - 0.18f) / 0.22f), back = Smooth((r - 0.5f) / 0.25f);
    float away = out1 * (1 - back);
    magazine = Vec3{-0.02f, -0.22f, -0.02f} * away;
    leftToMagazine = Smooth((r - 0.1f) / 0.1f) * (1 - Smooth((r - 0.78f) / 0.12f));
  }
  // A knife's slash from right to left; a throw over the shoulder.
  if (s.swing >= 0) {
    float w = Clamp01(s.swing);
    if (m.hold == HoldStyle::Melee) {
      float wind = Smooth(w / 0.25f), cut = Smooth((w - 0.25f) / 0.35f), back = Smooth((w - 0.6f) / 0.4f);
      grip += Vec3{0.08f * wind - 0.26f * cut + 0.18f * back, 0.05f * wind - 0.04f * cut, 0.06f * cut - 0.06f * back};
      euler += Vec3{-25 * wind + 30 * cut - 5 * back, 40 * wind - 95 * cut + 55 * back, -20 * wind + 50 * cut - 30 * back};
    } else if (m.hold == HoldStyle::Thrown) {
      float pull = Smooth(w / 0.4f), fling = Smooth((w - 0.4f) / 0.2f), gone = w > 0.55f ? 1.0f : 0.0f;
      grip += Vec3{0.05f * pull - 0.05f * fling, 0.12f * pull - 0.1f * fling, -0.12f * pull + 0.3f * fling};
      euler += Vec3{-40 * pull + 70 * fling, 0, 0};
      if (gone > 0) grip += Vec3{0, -0.4f, 0};  // let go: the hand drops out of view
    }
  }
  Quat turn = Quat::Euler(euler);
  AddWeaponParts(m, grip, turn, s.spin, magazine, out);

  // Sleeves and gloves: the right hand on the grip, the left on the handguard (or the
  // magazine, in a reload), forearms running out of view.
  PersonLook look = LookOf(s.sleeves);
  Vec3 rightHand = grip + turn * Vec3{0, -0.03f, -0.005f};
  Vec3 rightElbow = rightHand + Vec3{0.12f, -0.2f, -0.26f};
  out.push_back({MeshId::Bevel, rightHand, turn, {0.06f, 0.085f, 0.075f}, look.gloves, Surface::Plain});
  Limb(out, rightHand + Vec3{0.01f, -0.03f, -0.03f}, rightElbow, 0.085f, look.uniform, look.uniformSurface);
  bool twoHands = m.hold == HoldStyle::Rifle || m.hold == HoldStyle::Heavy || m.hold == HoldStyle::Pistol;
  if (twoHands) {
    Vec3 support = grip + turn * m.support;
    if (m.hold == HoldStyle::Pistol) support = grip + turn * Vec3{-0.035f, -0.035f, 0.01f};
    Vec3 magazineAt = grip + turn * (m.magazineWell + magazine);
    Vec3 leftHand = Lerp(support, magazineAt, leftToMagazine);
    Vec3 leftElbow = leftHand + Vec3{-0.16f, -0.2f, -0.22f};
    out.push_back({MeshId::Bevel, leftHand + Vec3{0, -0.02f, 0}, turn, {0.07f, 0.06f, 0.09f}, look.gloves, Surface::Plain});
    Limb(out, leftHand + Vec3{-0.01f, -0.03f, -0.03f}, leftElbow, 0.085f, look.uniform, look.uniformSurface);
  }
  return grip + turn * m.muzzle;
}

}  // namespace outpost::render
