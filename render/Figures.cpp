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
    {"dog", FigureKind::Animal},
    {"deer", FigureKind::Animal},
};
// Only for objects with an Animator: hit colliders carry the tag "Hen" too, and must not
// become hens of their own.
const KindRule kAnimatedRules[] = {
    {"hen", FigureKind::Hen}, {"chicken", FigureKind::Hen}, {"animal", FigureKind::Hen},
    {"civil", FigureKind::Civilian}, {"villager", FigureKind::Civilian},
};
// Words of an object's own name (a spawned copy keeps its template's name: "BossSoldier").
const KindRule kNameRules[] = {
    {"boss", FigureKind::Boss}, {"chicken", FigureKind::Hen}, {"civilian", FigureKind::Civilian},
};

}  // namespace

FigureKind FigureKindOf(const Entity& e) {
  std::string tag = Lower(e.Tag());
  for (const KindRule& r : kKindRules)
    if (Has(tag, r.tagWord)) return r.kind;
  if (!e.GetComponent<Animator>()) return FigureKind::None;
  for (const KindRule& r : kAnimatedRules)
    if (Has(tag, r.tagWord)) return r.kind;
  std::string name = Lower(e.Name());
  for (const KindRule& r : kNameRules)
    if (Has(name, r.tagWord)) return r.kind;
  // "Hen", "Hen_2": the word at the start of a name (not inside "kitchen").
  if (name.rfind("hen", 0) == 0 && (name.size() == 3 || !std::isalpha(static_cast<unsigned char>(name[3]))))
    return FigureKind::Hen;
  return FigureKind::Soldier;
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

FigurePose PoseOf(const Entity& e) {
  FigurePose p;
  if (const Animator* a = e.GetComponent<Animator>()) {
    p.kind = PoseFromStateName(a->CurrentState());
    p.time = a->StateTime();
    float n = a->NormalizedTime();
    p.progress = std::isfinite(n) ? Clamp01(n) : 1.0f;
  }
  return p;
}

}  // namespace outpost::render
