#pragma once
// Particles for the game's effect objects (blood, impacts, muzzle flashes, explosions, fire,
// smoke, debris). The game spawns an effect template and destroys it later; the renderer
// recognises it by a word of its name or tag (the rule table in EffectParticles.cpp) and
// gives it a burst when it appears (small lit boxes for blood and chips; soft glowing or smoky
// puffs for flashes, fire, sparks and smoke; an explosion is a white flash, a fireball that
// cools into smoke, and a spray of sparks), plus a short stream of fire or smoke. Particles
// move in game time and never touch the scene: they are drawing only.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace outpost {
class Entity;
}

namespace outpost::render {

enum class EffectKind { None, Blood, Impact, Muzzle, Explosion, Fire, Smoke, Debris };

EffectKind EffectKindOf(const Entity& e);

// How a particle is drawn: a small lit box (blood, chips, chunks), a soft puff that covers
// (smoke), a puff that adds light (flashes, fire, sparks), or a fireball that glows and then
// cools into smoke.
enum class ParticleLook : uint8_t { Box, Smoke, Glow, Fireball };

struct Particle {
  EffectKind kind = EffectKind::Impact;
  ParticleLook look = ParticleLook::Box;
  Vec3 position, velocity;
  float age = 0, life = 1;  // seconds
  float size0 = 0.1f, size1 = 0.1f;  // m, at birth and at death
  Color color0{}, color1{};
  float gravity = 0;  // m/s² downwards
};

class EffectParticles {
 public:
  static constexpr size_t kMaxParticles = 4000;

  // Seconds an effect object streams fire or smoke after it appears: the game may keep the
  // object (a dead soldier's smoke stays switched on), the effect is over by then.
  static constexpr float kSmokeSeconds = 2.5f;
  static constexpr float kFireSeconds = 6.0f;

  // Looks at the objects drawn this frame: new effect objects burst, living streams emit.
  void Observe(const std::vector<const Entity*>& objects, float dt);
  // Moves every particle on by `dt` seconds of game time and drops the dead.
  void Advance(float dt);
  const std::vector<Particle>& Live() const { return particles_; }
  // The particle's size and colour now.
  static float SizeOf(const Particle& p);
  static Color ColorOf(const Particle& p);
  // Drawn as a soft puff facing the camera (flashes, fire, explosions, smoke), not a box.
  static bool IsPuff(const Particle& p);
  // A puff that adds light (flashes, flames, sparks) rather than covering (smoke, the fireball).
  static bool Glows(const Particle& p);

 private:
  void Emit(EffectKind kind, Vec3 at, int count);
  void Explode(Vec3 at);
  float Random();  // 0..1

  std::vector<Particle> particles_;
  struct Seen {
    uint32_t mark = 0;  // the last frame mark it was seen in
    float age = 0;      // seconds since it appeared
  };
  std::unordered_map<uint64_t, Seen> seen_;  // by object id
  uint32_t mark_ = 0;
  uint32_t seed_ = 12345;
  float streamDebt_ = 0;  // fractional stream particles carried to the next frame
};

}  // namespace outpost::render
