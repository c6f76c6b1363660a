#pragma once
// Where recent shots went, for drawing tracers and muzzle flashes: a small ring of the last
// shots of one engine, filled by the player's bullets and the soldiers' guns. It is read by
// the front end only; no rule reads it, so a headless run is the same with or without it.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/core/Math.h"

namespace outpost {

class Engine;
class Entity;

struct ShotRecord {
  uint64_t serial = 0;     // 1, 2, 3... per engine: tells a new shot from one already seen
  Vec3 origin{};           // where the shot left, world metres
  Vec3 end{};              // where it stopped: the hit point, or the end of its range
  double time = 0;         // game time of the shot, seconds
  uint64_t shooterId = 0;  // the shooting object's id, 0 when unknown
  int team = -1;           // the shooter's side (TeamMember), -1 when it has none
  bool hit = false;        // it stopped on a collider
};

class ShotTrace {
 public:
  static constexpr size_t kCapacity = 64;  // the oldest shot gives way to a new one

  void Record(ShotRecord shot);  // gives the shot its serial
  size_t Size() const { return size_; }
  // The i-th kept shot, oldest first (i < Size()).
  const ShotRecord& At(size_t i) const { return ring_[(head_ + i) % kCapacity]; }
  uint64_t LastSerial() const { return serial_; }


 private:
  std::array<ShotRecord, kCapacity> ring_{};
  size_t head_ = 0, size_ = 0;
  uint64_t serial_ = 0;
};

// Records one shot of `shooter` (may be null) at the engine's game time: its team is read
// from the shooter's TeamMember (or a parent's).
void RecordShot(Engine& engine, Vec3 origin, Vec3 end, const Entity* shooter, bool hit);

}  // namespace outpost
