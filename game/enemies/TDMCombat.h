#pragma once
// On a team match's result panel: whenever the panel becomes active, the match just judged goes
// into the lifetime statistics (the player's kills, the multi-kills and a won, lost or drawn
// battle). Every activation adds again, so it sits on a panel shown once per match.
#include "platform/core/Registry.h"

namespace outpost {

class TDMCombat : public Component {
 public:
  void OnEnable() override;

  static void Reflect(ClassBuilder<TDMCombat>& c);
};

}  // namespace outpost
