/*
 * RecordShot fills a record from the game clock and the shooter, then hands it to the engine's
 * ShotTrace, which numbers it and stores it in the ring.
 */
#include "platform/fps/ShotTrace.h"

#include "platform/ai/TeamMember.h"
#include "platform/core/Engine.h"

namespace outpost {

void ShotTrace::Record(ShotRecord shot) {
  shot.serial = ++serial_;
  if (size_ < kCapacity) {
    ring_[(head_ + size_) % kCapacity] = shot;
    ++size_;
  } else {
    // In a full ring head_ is the oldest slot: shot 65 replaces shot 1 in slot 0, and At(0) then
    // gives shot 2.
    ring_[head_] = shot;
    head_ = (head_ + 1) % kCapacity;
  }
}



void RecordShot(Engine& engine, Vec3 origin, Vec3 end, const Entity* shooter, bool hit) {
  ShotRecord shot;
  shot.origin = origin;
  shot.end = end;
  shot.time = engine.GetTime().time;
  shot.hit = hit;
  if (shooter) {
    shot.shooterId = shooter->Id();
    if (const TeamMember* team = shooter->GetComponentInParent<TeamMember>()) shot.team = team->team;
  }
  engine.Get<ShotTrace>().Record(shot);
}

}  // namespace outpost
