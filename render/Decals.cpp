/*
 * Turns shots and effect objects into flat marks for drawing, kept in a ring of at most kMax.
 * Observe takes the shots newer than the last serial it saw and adds a hole where SurfaceAt finds
 * a face, then marks the ground under effect objects that were not there at its previous call.
 * Faded marks stay in the ring with an opacity of 0 until they are overwritten or Reset clears
 * them.
 */
#include "render/Decals.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Entity.h"
#include "platform/fps/ShotTrace.h"
#include "render/EffectParticles.h"

namespace outpost::render {

// lastSerial_ is kept, so shots already seen in the trace do not mark the new level.
void Decals::Reset() {
  decals_.clear();
  next_ = 0;
  seenEffects_.clear();
}

float Decals::Random() {
  // The arithmetic wraps at 32 bits; the upper 24 bits divided by 2^24 give a value from 0 to just
  // below 1.
  seed_ = seed_ * 1664525u + 1013904223u;
  return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

void Decals::Add(const Decal& d) {
  if (decals_.size() < kMax) {
    decals_.push_back(d);
    return;
  }
  // next_ stays 0 until the ring is full, so the first mark overwritten is the oldest.
  decals_[next_] = d;
  next_ = (next_ + 1) % kMax;
}

float Decals::Opacity(const Decal& d, double now) {
  double age = now - d.born;
  if (age < 0) return 1;
  if (age > kLifeSeconds) return 0;
  // At age 37 this is (40 - 37) / 5 = 0.6; up to age 35 it stays at 1.
  return static_cast<float>(std::min(1.0, (kLifeSeconds - age) / 5.0));
}

bool Decals::SurfaceAt(const std::vector<GeometryPiece>& pieces, Vec3 point, Vec3& normal) {
  constexpr float kSlack = 0.03f;
  float best = kSlack;
  bool found = false;
  for (const GeometryPiece& p : pieces) {
    if (p.shape != Shape::Box) continue;
    // The point in the box's own frame.
    Vec3 local = p.rotation.Conjugate() * (point - p.position);
    Vec3 h = p.size * 0.5f;
    if (std::fabs(local.x) > h.x + kSlack || std::fabs(local.y) > h.y + kSlack || std::fabs(local.z) > h.z + kSlack)
      continue;
    // The nearest face.
    float d[6] = {std::fabs(local.x - h.x), std::fabs(local.x + h.x), std::fabs(local.y - h.y),
                  std::fabs(local.y + h.y), std::fabs(local.z - h.z), std::fabs(local.z + h.z)};
    const Vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // best carries over from box to box, so the closest face of them all wins and a tie goes to
    // the later one. A point deep inside a box is near no face and finds none.
    for (int i = 0; i < 6; ++i)
      if (d[i] <= best) {
        best = d[i];
        normal = p.rotation * n[i];
        found = true;
      }
  }
  return found;
}

float Decals::GroundUnder(const std::vector<GeometryPiece>& pieces, Vec3 point) {
  float top = 0;
  bool any = false;
  for (const GeometryPiece& p : pieces) {
    if (p.shape != Shape::Box) continue;
    Vec3 local = p.rotation.Conjugate() * (point - p.position);
    Vec3 h = p.size * 0.5f;
    if (std::fabs(local.x) > h.x || std::fabs(local.z) > h.z) continue;
    float y = p.position.y + h.y;  // level boxes lie flat: their top is their height
    // For a point at height 1 and tops at 0, 1.2 and 3, the 3 is skipped and 1.2 wins.
    if (y > point.y + 0.5f) continue;
    if (!any || y > top) top = y;
    any = true;
  }
  return top;
}

void Decals::Observe(const ShotTrace* trace, const std::vector<const Entity*>& objects,
                     const std::vector<GeometryPiece>& pieces, double now) {
  if (trace) {
    if (trace->LastSerial() < lastSerial_) lastSerial_ = 0;  // another engine's ring
    for (size_t i = 0; i < trace->Size(); ++i) {
      const ShotRecord& s = trace->At(i);
      if (s.serial <= lastSerial_) continue;
      Vec3 normal;
      // The hole is dated by the shot's own time, so its fading does not depend on when it was
      // observed.
      if (s.hit && SurfaceAt(pieces, s.end, normal))
        Add({DecalKind::BulletHole, s.end, normal, 0.09f + 0.04f * Random(), 6.28f * Random(), s.time});
    }
    lastSerial_ = trace->LastSerial();
  }
  // Explosions scorch the ground under them; blood spatters it. Each effect object once.
  seenNow_.clear();
  for (const Entity* e : objects) {
    EffectKind kind = EffectKindOf(*e);
    if (kind != EffectKind::Explosion && kind != EffectKind::Blood) continue;
    seenNow_.push_back(e->Id());
    if (std::find(seenEffects_.begin(), seenEffects_.end(), e->Id()) != seenEffects_.end()) continue;
    Vec3 at = e->Position();
    at.y = GroundUnder(pieces, at);
    if (kind == EffectKind::Explosion)
      Add({DecalKind::Scorch, at, {0, 1, 0}, 2.6f + 0.8f * Random(), 6.28f * Random(), now});
    else
      Add({DecalKind::Blood, at, {0, 1, 0}, 0.5f + 0.4f * Random(), 6.28f * Random(), now});
  }
  // Only ids present in this call are remembered, so the list does not grow with past effects.
  seenEffects_.swap(seenNow_);
}

}  // namespace outpost::render
