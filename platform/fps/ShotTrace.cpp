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
    ring_[head_] = shot;
    head_ = (head_ + 1) % kCapacity;
  }
}

ShotTrace& ShotTrace::Of(Engine& engine) { return engine.Own<ShotTrace>(); }

const ShotTrace* ShotTrace::Find(const Engine& engine) { return engine.Owned<ShotTrace>(); }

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
  ShotTrace::Of(engine).Record(shot);
}

}  // namespace outpost
