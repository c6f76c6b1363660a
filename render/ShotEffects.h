#pragma once
// Tracers and muzzle flashes of recent shots, from the engine's shot ring (ShotTrace): a
// bright streak runs from the muzzle to where the shot stopped, a star-shaped flash shows at
// the muzzle for a few hundredths of a second and a spark where a shot hit. The player's own
// shots start at the muzzle of the weapon in view rather than at the eye. Everything is
// computed from game time, so a paused game holds its tracers and a screenshot shows what a
// frame shows. Drawn unlit and added to the colours under it.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "render/Gl.h"

namespace outpost {
class ShotTrace;
}

namespace outpost::render {

enum class ShotSpriteKind { Tracer, Flash, Spark };

struct ShotSprite {
  ShotSpriteKind kind = ShotSpriteKind::Tracer;
  Vec3 from{}, to{};    // a tracer's tail and head; a flash's or spark's centre is `from`
  float size = 0;       // tracer width or flash diameter, metres
  Color color{};        // alpha carries the fade
};

struct ShotView {
  double now = 0;              // game time, seconds
  Vec3 eye{};                  // camera position
  uint64_t playerId = 0;       // the object whose shots leave from `playerMuzzle`
  bool hasPlayerMuzzle = false;
  Vec3 playerMuzzle{};         // world position of the weapon in view's muzzle
};

// How long each part shows and how fast a tracer runs.
struct ShotTiming {
  static constexpr float kTracerSpeed = 320;    // m/s
  static constexpr float kTracerLength = 7;     // m
  static constexpr float kTracerMaxLength = 250;  // m: shots into the sky fade out there
  static constexpr float kFlashSeconds = 0.06f;
  static constexpr float kSparkSeconds = 0.08f;
};

// The sprites for the shots of `trace` at `view.now` (nothing for a null trace).
void BuildShotSprites(const ShotTrace* trace, const ShotView& view, std::vector<ShotSprite>& out);

class ShotEffects {
 public:
  ShotEffects();  // needs a current GL context
  ~ShotEffects();
  bool Ready() const { return program_ != 0; }

  // Draws the sprites over the lit scene (depth tested, not written), camera axes in world space.
  void Draw(const std::vector<ShotSprite>& sprites, const float* viewProj, Vec3 eye, Vec3 right, Vec3 up);

 private:
  struct Vertex {
    float x, y, z, u, v, shape, r, g, b, a;
  };
  GLuint program_ = 0, vao_ = 0, vbo_ = 0;
  std::vector<Vertex> vertices_;
};

}  // namespace outpost::render
