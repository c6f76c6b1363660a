/*
 * Holds what makes an object a target for other sides, and a short memory of who hit it. Fighters
 * gathers the components and filters them through CanBeTargeted, while NoteHitBy fills a fixed set
 * of slots that HitBySince searches.
 */
#include "platform/ai/TeamMember.h"

#include "platform/core/Engine.h"
#include "platform/core/World.h"

namespace outpost {

Vec3 TeamMember::AimPoint() const { return GetEntity()->TransformPoint(aimOffset); }

bool TeamMember::CanBeTargeted() const {
  return IsAlive() && IsRunning() && !down && GetEntity() && GetEntity()->ActiveInHierarchy();
}

std::vector<TeamMember*> TeamMember::Fighters(Engine& engine) {
  std::vector<TeamMember*> out;
  Fighters(engine, out);
  return out;
}

void TeamMember::Fighters(Engine& engine, std::vector<TeamMember*>& out) {
  engine.Objects().FindComponents(out);
  std::erase_if(out, [](TeamMember* m) { return !m->CanBeTargeted(); });
}

void TeamMember::NoteHitBy(uint64_t shooterId, double time) {
  // Id 0 marks an unused slot, so it cannot be recorded as a shooter.
  if (shooterId == 0) return;
  // The same shooter again, else the oldest entry gives way.
  Hit* slot = &hitBy_[0];
  for (Hit& h : hitBy_) {
    if (h.shooter == shooterId) {
      slot = &h;
      break;
    }
    // Unused slots carry the time -1e9 and so are filled before a real hit is overwritten.
    if (h.time < slot->time) slot = &h;
  }
  *slot = {shooterId, time};
}

bool TeamMember::HitBySince(uint64_t shooterId, double since) const {
  for (const Hit& h : hitBy_)
    if (h.shooter == shooterId && h.time >= since) return true;
  return false;
}

void TeamMember::Reflect(ClassBuilder<TeamMember>& c) {
  c.Field("team", &TeamMember::team);
  c.Field("aimOffset", &TeamMember::aimOffset);
  c.State("down", &TeamMember::down);
  c.Op("SetDown", &TeamMember::SetDown);
}

}  // namespace outpost
