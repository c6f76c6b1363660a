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
  Color uniform = kind == FigureKind::Boss ? Color{0.35f, 0.12f, 0.12f, 1} : Color{0.30f, 0.36f, 0.22f, 1};
  Color skin{0.86f, 0.68f, 0.52f, 1}, boots{0.15f, 0.13f, 0.12f, 1}, gun{0.12f, 0.12f, 0.13f, 1};
  float legSwing = 0, armSwing = 0, armRaise = 0;
  float rate = 0;
  switch (pose.kind) {
    case PoseKind::Walk: legSwing = 25; armSwing = 15; rate = 6; break;
    case PoseKind::Run: legSwing = 45; armSwing = 35; rate = 11; break;
    case PoseKind::Shoot: armRaise = 85; break;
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
