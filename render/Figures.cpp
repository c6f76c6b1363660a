#include "render/Figures.h"

#include <cctype>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/Entity.h"

namespace outpost::render {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool Has(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

// Tag words to figures, first match wins; objects with an Animator and no matching tag are
// soldiers.
struct KindRule {
  const char* tagWord;
  FigureKind kind;
};
const KindRule kKindRules[] = {
    {"boss", FigureKind::Boss},
    {"ally", FigureKind::Ally},  // the player's side in a team match: another uniform
    {"animal", FigureKind::Animal},
    {"dog", FigureKind::Animal},
    {"deer", FigureKind::Animal},
};

}  // namespace

FigureKind FigureKindOf(const Entity& e) {
  std::string tag = Lower(e.Tag());
  for (const KindRule& r : kKindRules)
    if (Has(tag, r.tagWord)) return r.kind;
  if (e.GetComponent<Animator>()) return FigureKind::Soldier;
  return FigureKind::None;
}

PoseKind PoseFromStateName(const std::string& state) {
  std::string s = Lower(state);
  if (Has(s, "ragdoll")) return PoseKind::Ragdoll;
  if (Has(s, "danc")) return PoseKind::Dance;
  if (Has(s, "die") || Has(s, "dead") || Has(s, "death")) return PoseKind::Die;
  if (Has(s, "run") || Has(s, "sprint")) return PoseKind::Run;
  if (Has(s, "walk") || Has(s, "move") || Has(s, "patrol")) return PoseKind::Walk;
  if (Has(s, "shoot") || Has(s, "fire") || Has(s, "attack") || Has(s, "aim")) return PoseKind::Shoot;
  return PoseKind::Idle;
}

Pose PoseOf(const Entity& e) {
  Pose p;
  if (const Animator* a = e.GetComponent<Animator>()) {
    p.kind = PoseFromStateName(a->CurrentState());
    p.time = a->StateTime();
    float n = a->NormalizedTime();
    p.progress = std::isfinite(n) ? Clamp01(n) : 1.0f;
  }
  return p;
}

void BuildFigure(FigureKind kind, const Pose& pose, std::vector<FigurePart>& out) {
  if (kind == FigureKind::None) return;
  if (kind == FigureKind::Animal) {
    Color fur{0.55f, 0.40f, 0.25f, 1}, dark{0.30f, 0.22f, 0.14f, 1};
    float swing = pose.kind == PoseKind::Run ? 35.0f : pose.kind == PoseKind::Walk ? 20.0f : 0.0f;
    float phase = std::sin(pose.time * (pose.kind == PoseKind::Run ? 12.0f : 6.0f)) * swing;
    out.push_back({{0, 0.75f, 0}, {}, {}, {0.45f, 0.4f, 1.1f}, fur});           // body
    out.push_back({{0, 0.95f, 0.6f}, {}, {0, 0, 0.15f}, {0.3f, 0.3f, 0.4f}, fur});  // head
    const float legs[4][2] = {{-0.15f, 0.4f}, {0.15f, 0.4f}, {-0.15f, -0.4f}, {0.15f, -0.4f}};
    for (int i = 0; i < 4; ++i) {
      float a = (i == 0 || i == 3) ? phase : -phase;
      out.push_back({{legs[i][0], 0.55f, legs[i][1]}, Quat::Euler(a, 0, 0), {0, -0.27f, 0}, {0.12f, 0.55f, 0.12f}, dark});
    }
    if (pose.kind == PoseKind::Die || pose.kind == PoseKind::Ragdoll) {
      // On its side: turn every part about the figure's long axis.
      Quat fall = Quat::Euler(0, 0, 90.0f * (pose.kind == PoseKind::Ragdoll ? 1.0f : pose.progress));
      for (FigurePart& p : out) {
        p.pivot = fall * p.pivot + Vec3{0, 0.2f, 0} * pose.progress;
        p.rotation = fall * p.rotation;
      }
    }
    return;
  }

  float scale = kind == FigureKind::Boss ? 1.35f : 1.0f;
  Color uniform = kind == FigureKind::Boss   ? Color{0.35f, 0.12f, 0.12f, 1}
                  : kind == FigureKind::Ally ? Color{0.20f, 0.32f, 0.62f, 1}
                                             : Color{0.30f, 0.36f, 0.22f, 1};
  Color skin{0.86f, 0.68f, 0.52f, 1}, boots{0.15f, 0.13f, 0.12f, 1}, gun{0.12f, 0.12f, 0.13f, 1};
  float legSwing = 0, armSwing = 0, armRaise = 0;
  float rate = 0;
  switch (pose.kind) {
    case PoseKind::Walk: legSwing = 25; armSwing = 15; rate = 6; break;
    case PoseKind::Run: legSwing = 45; armSwing = 35; rate = 11; break;
    case PoseKind::Shoot: armRaise = 85; break;
    // Arms up and waving, stepping on the spot: the dance at the end of a mission.
    case PoseKind::Dance: legSwing = 20; armSwing = 35; armRaise = 150; rate = 7; break;
    default: break;
  }
  float s = std::sin(pose.time * rate);
  const size_t first = out.size();
  out.push_back({{0, 1.15f, 0}, {}, {0, 0, 0}, {0.5f, 0.65f, 0.28f}, uniform});         // torso
  out.push_back({{0, 1.6f, 0}, {}, {0, 0, 0}, {0.26f, 0.28f, 0.26f}, skin});            // head
  out.push_back({{0, 1.76f, 0}, {}, {0, 0, 0}, {0.3f, 0.1f, 0.3f}, uniform});           // helmet
  out.push_back({{-0.13f, 0.82f, 0}, Quat::Euler(legSwing * s, 0, 0), {0, -0.4f, 0}, {0.18f, 0.8f, 0.2f}, boots});
  out.push_back({{0.13f, 0.82f, 0}, Quat::Euler(-legSwing * s, 0, 0), {0, -0.4f, 0}, {0.18f, 0.8f, 0.2f}, boots});
  // Arms hang from the shoulders; shooting raises both forward (negative x-turn lifts +Z).
  out.push_back({{-0.32f, 1.42f, 0}, Quat::Euler(-armRaise - armSwing * s, 0, 0), {0, -0.3f, 0}, {0.14f, 0.6f, 0.14f}, uniform});
  out.push_back({{0.32f, 1.42f, 0}, Quat::Euler(-armRaise + armSwing * s, 0, 0), {0, -0.3f, 0}, {0.14f, 0.6f, 0.14f}, uniform});
  if (pose.kind == PoseKind::Shoot)
    out.push_back({{0.15f, 1.35f, 0.35f}, {}, {0, 0, 0.1f}, {0.08f, 0.12f, 0.7f}, gun});
  if (pose.kind == PoseKind::Dance) {
    // Bobs twice a step and sways from side to side.
    float bob = 0.05f * std::fabs(s);
    Quat sway = Quat::Euler(0, 0, 8.0f * std::sin(pose.time * rate * 0.5f));
    for (size_t i = first; i < out.size(); ++i) {
      out[i].pivot = sway * out[i].pivot + Vec3{0, bob, 0};
      out[i].rotation = sway * out[i].rotation;
    }
  }
  if (pose.kind == PoseKind::Die || pose.kind == PoseKind::Ragdoll) {
    // Falls backwards about the feet; a ragdoll lies flat with its limbs thrown out.
    float t = pose.kind == PoseKind::Ragdoll ? 1.0f : pose.progress;
    Quat fall = Quat::Euler(-88.0f * t, 0, 0);
    for (size_t i = first; i < out.size(); ++i) {
      if (pose.kind == PoseKind::Ragdoll && i >= first + 3) out[i].rotation = Quat::Euler(0, 0, (i % 2 ? 40.0f : -40.0f)) * out[i].rotation;
      out[i].pivot = fall * out[i].pivot + Vec3{0, 0.15f * t, 0};
      out[i].rotation = fall * out[i].rotation;
    }
  }
  for (size_t i = first; i < out.size(); ++i) {
    out[i].pivot *= scale;
    out[i].offset *= scale;
    out[i].size *= scale;
  }
}

}  // namespace outpost::render

namespace outpost::render {

namespace {

struct WeaponRule {
  const char* nameWord;
  ViewWeaponKind kind;
};
// Words of weapon names, first match wins (lower case).
const WeaponRule kWeaponRules[] = {
    {"knife", ViewWeaponKind::Knife},     {"pistol", ViewWeaponKind::Pistol},  {"shotgun", ViewWeaponKind::Shotgun},
    {"sniper", ViewWeaponKind::Sniper},   {"gatling", ViewWeaponKind::Gatling}, {"minigun", ViewWeaponKind::Gatling},
    {"launcher", ViewWeaponKind::Launcher}, {"grenade", ViewWeaponKind::Grenade},
};

}  // namespace

ViewWeaponKind ViewWeaponOf(const std::string& name, int kind, int pellets) {
  if (kind == 1) return ViewWeaponKind::Knife;    // melee
  std::string n = Lower(name);
  for (const WeaponRule& r : kWeaponRules)
    if (Has(n, r.nameWord)) {
      // A thrown weapon is a grenade whatever its name says; a gun named after grenades
      // fires them.
      if (r.kind == ViewWeaponKind::Grenade && kind != 2) return ViewWeaponKind::Launcher;
      return r.kind;
    }
  if (kind == 2) return ViewWeaponKind::Grenade;  // throw
  if (pellets > 1) return ViewWeaponKind::Shotgun;
  return ViewWeaponKind::Rifle;
}

Vec3 BuildViewWeapon(ViewWeaponKind kind, float kick, std::vector<FigurePart>& out) {
  kick = Clamp01(std::isfinite(kick) ? kick : 0);
  const Color metal{0.14f, 0.14f, 0.15f, 1}, dark{0.07f, 0.07f, 0.08f, 1}, wood{0.32f, 0.2f, 0.1f, 1};
  const Color olive{0.26f, 0.3f, 0.2f, 1}, steel{0.7f, 0.72f, 0.75f, 1}, sleeve{0.3f, 0.36f, 0.22f, 1};
  const Color skin{0.86f, 0.68f, 0.52f, 1};
  // The grip sits right of and below the eye; recoil turns the weapon about it.
  const Vec3 grip{0.16f, -0.19f, 0.58f};
  Quat turn = Quat::Euler(-7.0f * kick, 0, 0);  // negative x-turn lifts +Z (the muzzle)
  Vec3 back{0, 0.01f * kick, -0.05f * kick};
  auto box = [&](Vec3 centre, Vec3 size, Color c) { out.push_back({grip + back, turn, centre, size, c}); };
  Vec3 muzzle{0, 0.06f, 0.45f};  // grip space
  switch (kind) {
    case ViewWeaponKind::None: return grip;
    case ViewWeaponKind::Knife:
      box({0, 0, 0}, {0.035f, 0.1f, 0.035f}, dark);             // handle
      box({0, 0.06f, 0.03f}, {0.05f, 0.015f, 0.04f}, metal);    // guard
      box({0, 0.07f, 0.16f}, {0.012f, 0.035f, 0.22f}, steel);   // blade
      muzzle = {0, 0.07f, 0.27f};
      break;
    case ViewWeaponKind::Pistol:
      box({0, 0, 0}, {0.035f, 0.11f, 0.045f}, dark);            // grip
      box({0, 0.07f, 0.06f}, {0.04f, 0.045f, 0.19f}, metal);    // slide
      muzzle = {0, 0.07f, 0.16f};
      break;
    case ViewWeaponKind::Shotgun:
      box({0, 0, 0}, {0.04f, 0.1f, 0.05f}, wood);
      box({0, 0.05f, -0.12f}, {0.045f, 0.07f, 0.2f}, wood);     // stock
      box({0, 0.06f, 0.12f}, {0.05f, 0.06f, 0.26f}, metal);     // receiver
      box({0, 0.075f, 0.42f}, {0.03f, 0.03f, 0.4f}, dark);      // barrel
      box({0, 0.045f, 0.34f}, {0.035f, 0.03f, 0.14f}, wood);    // pump
      muzzle = {0, 0.075f, 0.62f};
      break;
    case ViewWeaponKind::Sniper:
      box({0, 0, 0}, {0.04f, 0.1f, 0.05f}, olive);
      box({0, 0.05f, -0.14f}, {0.045f, 0.08f, 0.24f}, olive);
      box({0, 0.06f, 0.12f}, {0.05f, 0.06f, 0.28f}, metal);
      box({0, 0.07f, 0.5f}, {0.022f, 0.022f, 0.5f}, dark);      // long barrel
      box({0, 0.125f, 0.1f}, {0.04f, 0.04f, 0.22f}, dark);      // scope
      muzzle = {0, 0.07f, 0.75f};
      break;
    case ViewWeaponKind::Gatling:
      box({0, 0, 0}, {0.05f, 0.1f, 0.06f}, dark);
      box({0, 0.06f, 0.1f}, {0.12f, 0.1f, 0.26f}, olive);       // housing
      for (int i = 0; i < 4; ++i) {
        float dx = (i % 2 ? 0.025f : -0.025f), dy = (i / 2 ? 0.025f : -0.025f);
        box({dx, 0.06f + dy, 0.42f}, {0.018f, 0.018f, 0.4f}, metal);
      }
      muzzle = {0, 0.06f, 0.62f};
      break;
    case ViewWeaponKind::Launcher:
      box({0, 0, 0}, {0.04f, 0.1f, 0.05f}, dark);
      box({0, 0.07f, 0.18f}, {0.08f, 0.08f, 0.4f}, olive);      // fat tube
      box({0, 0.07f, 0.39f}, {0.09f, 0.09f, 0.03f}, dark);      // rim
      muzzle = {0, 0.07f, 0.41f};
      break;
    case ViewWeaponKind::Grenade:
      box({0, -0.02f, 0}, {0.09f, 0.07f, 0.09f}, skin);         // hand
      box({0, 0.06f, 0.02f}, {0.07f, 0.09f, 0.07f}, olive);     // body
      box({0.02f, 0.12f, 0.02f}, {0.03f, 0.025f, 0.02f}, metal); // lever
      muzzle = {0, 0.06f, 0.06f};
      break;
    case ViewWeaponKind::Rifle:
      box({0, 0, 0}, {0.04f, 0.1f, 0.05f}, dark);               // grip
      box({0, 0.05f, -0.1f}, {0.045f, 0.075f, 0.16f}, metal);   // stock
      box({0, 0.06f, 0.12f}, {0.05f, 0.07f, 0.3f}, metal);      // receiver
      box({0, 0.0f, 0.14f}, {0.035f, 0.1f, 0.06f}, dark);       // magazine
      box({0, 0.065f, 0.38f}, {0.025f, 0.025f, 0.26f}, dark);   // barrel
      muzzle = {0, 0.065f, 0.51f};
      break;
  }
  // A sleeve and hand on the grip, for every weapon but the grenade (whose hand is drawn).
  if (kind != ViewWeaponKind::Grenade) {
    box({0.005f, -0.03f, -0.005f}, {0.055f, 0.055f, 0.065f}, skin);
    box({0.025f, -0.07f, -0.09f}, {0.07f, 0.07f, 0.13f}, sleeve);
  }
  return grip + back + turn * muzzle;
}

}  // namespace outpost::render
