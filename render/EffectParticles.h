#pragma once
// Particles for the game's effect objects (blood, impacts, muzzle flashes, explosions, fire,
// smoke, debris). The game spawns an effect template and destroys it later; the renderer
// recognises it by a word of its name or tag (the rule table in EffectParticles.cpp) and
// gives it a burst when it appears (small lit boxes for blood, sparks and debris; soft
// glowing or smoky puffs for flashes, fire, explosions and smoke), plus a steady stream for
// fire and smoke while it lives. Particles move in game time (they hold while the game is paused) and
// never touch the scene: they are drawing only.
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

struct Particle {
  EffectKind kind = EffectKind::Impact;
  Vec3 position, velocity;
  float age = 0, life = 1;  // seconds
  float size0 = 0.1f, size1 = 0.1f;  // m, at birth and at death
  Color color0{}, color1{};
  float gravity = 0;  // m/s² downwards
};

class EffectParticles {
 public:
  static constexpr size_t kMaxParticles = 4000;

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
  // A puff that adds light (fire, flashes, the fireball) rather than covering (smoke).
  static bool Glows(const Particle& p);

 private:
  void Emit(EffectKind kind, Vec3 at, int count);
  float Random();  // 0..1

  std::vector<Particle> particles_;
  std::unordered_map<uint64_t, uint32_t> seen_;  // object id -> last frame mark seen
  uint32_t mark_ = 0;
  uint32_t seed_ = 12345;
  float streamDebt_ = 0;  // fractional stream particles carried to the next frame
};

}  // namespace outpost::render
