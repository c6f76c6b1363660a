#pragma once
// A follower of a squad captain (see SquadCaptain). While it knows no enemy its brain keeps
// it at its formation place; when its captain falls it goes on alone.
#include "platform/core/Registry.h"

namespace outpost {

class SquadCaptain;

class SquadMember : public Component {
 public:
  void OnStart() override;

  Ref<SquadCaptain> captain;  // the leader; set here or by SquadCaptain::SetMembers

  // The captain when it can lead, else nullptr.
  SquadCaptain* Leader() const;

  static void Reflect(ClassBuilder<SquadMember>& c);
};

}  // namespace outpost
