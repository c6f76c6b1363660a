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

void TeamMember::Reflect(ClassBuilder<TeamMember>& c) {
  c.Field("team", &TeamMember::team);
  c.Field("aimOffset", &TeamMember::aimOffset);
  c.State("down", &TeamMember::down);
  c.Op("SetDown", &TeamMember::SetDown);
}

}  // namespace outpost
