#pragma once
// Hands a squad to its leader when created: the listed followers join the captain's squad and
// follow it. A captain keeps the followers it has, so a setter on every companion template
// gathers the companions of a match behind one leader as they come.
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class SquadCaptain;
class SquadMember;

class SquadMemberSetter : public Component {
 public:
  void OnCreate() override;

  Ref<SquadCaptain> captain;                   // the squad's leader
  std::vector<Ref<SquadMember>> squadMembers;  // its followers

  static void Reflect(ClassBuilder<SquadMemberSetter>& c);
};

}  // namespace outpost
