#pragma once
// Marks left on the level: a bullet hole where a shot stopped on level geometry, a scorch
// where something exploded, a blood splat under a hit. They lie flat on the surface they
// mark (the face of the level box the point is on, found here), fade out after a while, and
// the oldest gives way when the ring is full. Drawing only: the game never sees them.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "render/LevelGeometryView.h"

namespace outpost {
class Entity;
class ShotTrace;
}  // namespace outpost

namespace outpost::render {

enum class DecalKind : uint8_t { BulletHole, Scorch, Blood };  // the effects atlas's cells 0, 1, 2

struct Decal {
  DecalKind kind = DecalKind::BulletHole;
  Vec3 position{};
  Vec3 normal{0, 1, 0};
  float size = 0.1f;   // metres across
  float spin = 0;      // radians about the normal
  double born = 0;     // game time
};

class Decals {
 public:
  static constexpr size_t kMax = 160;
  static constexpr double kLifeSeconds = 40;

  // A new level: forgets every mark.
  void Reset();
  // New shots of the trace that stopped on `pieces` get a hole; effect objects that appear
  // (explosions, blood) get a mark on the surface under them.
  void Observe(const ShotTrace* trace, const std::vector<const Entity*>& objects,
               const std::vector<GeometryPiece>& pieces, double now);
  const std::vector<Decal>& Live() const { return decals_; }
  // 0..1: how strongly a decal shows at `now` (fading over its last five seconds).
  static float Opacity(const Decal& d, double now);

  // The face of a level box within 3 cm of `point`: its outward normal. False when the point
  // is on none (a soldier, a dropped gun, the sky).
  static bool SurfaceAt(const std::vector<GeometryPiece>& pieces, Vec3 point, Vec3& normal);
  // The top of the highest level box under `point` (no higher than 0.5 m above it); 0 when none.
  static float GroundUnder(const std::vector<GeometryPiece>& pieces, Vec3 point);

 private:
  void Add(const Decal& d);
  float Random();
  std::vector<Decal> decals_;
  size_t next_ = 0;
  uint64_t lastSerial_ = 0;
  std::vector<uint64_t> seenEffects_, seenNow_;
  uint32_t seed_ = 777;
};

}  // namespace outpost::render
