#include "render/EffectParticles.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/core/Entity.h"
#include "platform/fps/ThrownGrenade.h"

namespace outpost::render {

namespace {

struct KindRule {
  const char* word;
  EffectKind kind;
};
// First match wins; a name or a tag may carry the word, in any case. A gun's "Muzzle" is the
// point its shots leave from, not an effect: only a flash flashes.
const KindRule kRules[] = {
    {"blood", EffectKind::Blood},   {"flash", EffectKind::Muzzle},
    {"explo", EffectKind::Explosion}, {"blast", EffectKind::Explosion},   {"fire", EffectKind::Fire},
    {"flame", EffectKind::Fire},     {"smoke", EffectKind::Smoke},       {"debris", EffectKind::Debris},
    {"impact", EffectKind::Impact},  {"spark", EffectKind::Impact},      {"hitfx", EffectKind::Impact},
};

std::string Lower(const std::string& s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

EffectKind EffectKindOf(const Entity& e) {
  // A grenade in flight is a body (ObjectShapes draws it), not yet its smoke or blast.
  if (e.GetComponent<ThrownGrenade>()) return EffectKind::None;
  std::string name = Lower(e.Name()), tag = Lower(e.Tag());
  for (const KindRule& r : kRules)
    if (name.find(r.word) != std::string::npos || tag.find(r.word) != std::string::npos) return r.kind;
  return EffectKind::None;
}

float EffectParticles::Random() {
  seed_ = seed_ * 1664525u + 1013904223u;
  return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

void EffectParticles::Emit(EffectKind kind, Vec3 at, int count) {
  for (int i = 0; i < count && particles_.size() < kMaxParticles; ++i) {
    Vec3 dir = Normalized(Vec3{Random() * 2 - 1, Random() * 2 - 1, Random() * 2 - 1});
    Particle p;
    p.kind = kind;
    p.position = at;
    switch (kind) {
      case EffectKind::Blood:
        p.velocity = dir * (1 + 2 * Random()) + Vec3{0, 1, 0};
        p.life = 0.5f + 0.3f * Random();
        p.size0 = 0.06f; p.size1 = 0.03f;
        p.color0 = {0.6f, 0.02f, 0.02f, 1}; p.color1 = {0.3f, 0, 0, 1};
        p.gravity = 9.8f;
        break;
      case EffectKind::Impact:
        // Sparks off the hit: bright, quick, falling.
        p.look = ParticleLook::Glow;
        p.velocity = dir * (2 + 3 * Random());
        p.life = 0.2f + 0.15f * Random();
        p.size0 = 0.09f; p.size1 = 0.02f;
        p.color0 = {1, 0.85f, 0.45f, 1}; p.color1 = {1, 0.45f, 0.1f, 0};
        p.gravity = 6;
        break;
      case EffectKind::Muzzle:
        p.look = ParticleLook::Glow;
        p.velocity = dir * 0.5f;
        p.life = 0.06f;
        p.size0 = 0.3f; p.size1 = 0.1f;
        p.color0 = {1, 0.9f, 0.5f, 1}; p.color1 = {1, 0.5f, 0.1f, 0};
        break;
      case EffectKind::Explosion:
        // A fireball that swells and rises, turning to smoke as it cools.
        p.look = ParticleLook::Fireball;
        p.velocity = dir * (1.5f + 4.0f * Random()) + Vec3{0, 1.5f, 0};
        p.life = 0.9f + 0.8f * Random();
        p.size0 = 0.7f + 0.5f * Random(); p.size1 = 2.2f + 0.8f * Random();
        p.color0 = {1, 0.82f, 0.38f, 1}; p.color1 = {0.18f, 0.17f, 0.16f, 0};
        p.gravity = -0.8f;
        break;
      case EffectKind::Fire:
        p.look = ParticleLook::Glow;
        p.velocity = Vec3{dir.x * 0.3f, 1.2f + Random(), dir.z * 0.3f};
        p.life = 0.5f + 0.4f * Random();
        p.size0 = 0.35f; p.size1 = 0.08f;
        p.color0 = {1, 0.62f, 0.15f, 1}; p.color1 = {0.8f, 0.15f, 0.05f, 0};
        break;
      case EffectKind::Smoke:
        p.look = ParticleLook::Smoke;
        p.velocity = Vec3{dir.x * 0.4f, 0.5f + 0.5f * Random(), dir.z * 0.4f};
        p.life = 2.0f + Random();
        p.size0 = 0.4f; p.size1 = 1.8f;
        p.color0 = {0.55f, 0.55f, 0.56f, 0.5f}; p.color1 = {0.75f, 0.75f, 0.77f, 0};
        break;
      case EffectKind::Debris:
        // Charred chips besides the pieces the game throws: small, dark, falling.
        p.velocity = dir * (2 + 4 * Random()) + Vec3{0, 3, 0};
        p.life = 1.0f + 0.6f * Random();
        p.size0 = p.size1 = 0.04f + 0.05f * Random();
        p.color0 = p.color1 = {0.12f, 0.1f, 0.09f, 1};
        p.gravity = 9.8f;
        break;
      case EffectKind::None: return;
    }
    particles_.push_back(p);
  }
}

void EffectParticles::Explode(Vec3 at) {
  // The moment of the blast: one white flash a few metres across, gone in a fifth of a second.
  if (particles_.size() < kMaxParticles) {
    Particle flash;
    flash.kind = EffectKind::Explosion;
    flash.look = ParticleLook::Glow;
    flash.position = at + Vec3{0, 0.8f, 0};
    flash.life = 0.2f;
    flash.size0 = 4.5f; flash.size1 = 6.5f;
    flash.color0 = {1, 0.95f, 0.8f, 1}; flash.color1 = {1, 0.7f, 0.3f, 0};
    particles_.push_back(flash);
  }
  Emit(EffectKind::Explosion, at + Vec3{0, 0.6f, 0}, 40);
  // Sparks thrown wide and falling.
  for (int i = 0; i < 28 && particles_.size() < kMaxParticles; ++i) {
    Vec3 dir = Normalized(Vec3{Random() * 2 - 1, Random() * 1.2f, Random() * 2 - 1});
    Particle s;
    s.kind = EffectKind::Explosion;
    s.look = ParticleLook::Glow;
    s.position = at + Vec3{0, 0.6f, 0};
    s.velocity = dir * (7 + 9 * Random());
    s.life = 0.45f + 0.4f * Random();
    s.size0 = 0.16f; s.size1 = 0.05f;
    s.color0 = {1, 0.9f, 0.55f, 1}; s.color1 = {1, 0.4f, 0.08f, 0};
    s.gravity = 9.8f;
    particles_.push_back(s);
  }
  // Dark smoke that lingers a little longer than the fireball and fades.
  for (int i = 0; i < 10 && particles_.size() < kMaxParticles; ++i) {
    Particle m;
    m.kind = EffectKind::Explosion;
    m.look = ParticleLook::Smoke;
    m.position = at + Vec3{Random() - 0.5f, 0.8f + Random(), Random() - 0.5f};
    m.velocity = Vec3{Random() - 0.5f, 1.0f + Random(), Random() - 0.5f};
    m.life = 2.2f + Random();
    m.size0 = 1.2f; m.size1 = 3.5f;
    m.color0 = {0.2f, 0.19f, 0.18f, 0.55f}; m.color1 = {0.45f, 0.44f, 0.43f, 0};
    particles_.push_back(m);
  }
}

void EffectParticles::Observe(const std::vector<const Entity*>& objects, float dt) {
  ++mark_;
  for (const Entity* e : objects) {
    EffectKind kind = EffectKindOf(*e);
    if (kind == EffectKind::None) continue;
    auto [it, fresh] = seen_.emplace(e->Id(), Seen{});
    Seen& seen = it->second;
    seen.mark = mark_;
    Vec3 at = e->Position();
    if (fresh) {
      static const int kBurst[] = {0, 14, 10, 6, 0, 8, 6, 8};  // by EffectKind
      if (kind == EffectKind::Explosion) Explode(at);
      else Emit(kind, at, kBurst[static_cast<int>(kind)]);
    } else if (dt > 0) {
      seen.age += dt;
    }
    float streams = kind == EffectKind::Fire ? kFireSeconds : kind == EffectKind::Smoke ? kSmokeSeconds : 0;
    if (seen.age < streams && dt > 0) {
      // A steady stream while the effect lasts: fire thick, smoke thin.
      float rate = kind == EffectKind::Fire ? 30.0f : 12.0f;
      float want = rate * dt + streamDebt_;
      int n = static_cast<int>(want);
      streamDebt_ = want - static_cast<float>(n);
      Emit(kind, at, n);
    }
  }
  // Objects gone from the scene are forgotten, so a new one with the same look bursts again.
  std::erase_if(seen_, [&](const auto& kv) { return kv.second.mark != mark_; });
}

void EffectParticles::Advance(float dt) {
  if (!(dt > 0)) return;
  for (Particle& p : particles_) {
    p.velocity.y -= p.gravity * dt;
    p.position += p.velocity * dt;
    p.age += dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

bool EffectParticles::IsPuff(const Particle& p) { return p.look != ParticleLook::Box; }

// A fireball covers what is behind it (bright orange over a blue sky stays orange) and
// cools into smoke; only flashes, flames and sparks add their light.
bool EffectParticles::Glows(const Particle& p) { return p.look == ParticleLook::Glow; }

float EffectParticles::SizeOf(const Particle& p) {
  float t = p.life > 0 ? Clamp01(p.age / p.life) : 1;
  return p.size0 + (p.size1 - p.size0) * t;
}

Color EffectParticles::ColorOf(const Particle& p) {
  return Mix(p.color0, p.color1, p.life > 0 ? Clamp01(p.age / p.life) : 1);
}

}  // namespace outpost::render
