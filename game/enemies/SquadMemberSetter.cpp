/*
 * Enrols a listed group of followers with one squad leader in a single pass at creation; later
 * changes to the list or the leader are not picked up here.
 */
#include "game/enemies/SquadMemberSetter.h"

#include <string>

#include "platform/ai/SquadCaptain.h"
#include "platform/ai/SquadMember.h"
#include "platform/core/Engine.h"

namespace outpost {

void SquadMemberSetter::OnCreate() {
  SquadCaptain* leader = captain.get();
  if (!leader) {
    // The key holds the object's name, so equally named companions share one message.
    GetEngine().LogOnce("SquadMemberSetter.captain/" + GetEntity()->Name(),
                        "SquadMemberSetter.captain on " + GetEntity()->Path() + ": none set; the squad has no leader");
    return;
  }
  for (const Ref<SquadMember>& member : squadMembers) leader->AddMember(member.get());
}

void SquadMemberSetter::Reflect(ClassBuilder<SquadMemberSetter>& c) {
  c.Field("captain", &SquadMemberSetter::captain);
  c.Field("squadMembers", &SquadMemberSetter::squadMembers);
}

}  // namespace outpost
