#include "platform/ai/SquadMember.h"

#include "platform/ai/SquadCaptain.h"

namespace outpost {

void SquadMember::OnStart() {
  // A member configured with a captain joins its list.
  if (SquadCaptain* c = captain.get()) c->AddMember(this);
}

SquadCaptain* SquadMember::Leader() const {
  SquadCaptain* c = captain.get();
  return c && c->CanLead() ? c : nullptr;
}

void SquadMember::Reflect(ClassBuilder<SquadMember>& c) { c.Field("captain", &SquadMember::captain); }

}  // namespace outpost
