#pragma once
// The game's class-wide additions to the soldier health component: the enemy-death events,
// kept by the engine (engine.Get<AIHealthEvents>()). The death handling (EnemyDeathHandling.h)
// raises them; the campaign spawner listens to the first, the team-match spawner to the
// second. The team scores that go with them are TeamCounters (game/core/TeamCounters.h).
#include "platform/core/Event.h"

namespace outpost {

struct AIHealthEvents {
  // A soldier died in a campaign or melee level (modes 0 and 2).
  Event<> OnEnemyDeathEvent;
  // A soldier died in a team match (modes 1 and 3); the argument is its team number.
  Event<int> OnTDMEnemyDeathEvent;
};

}  // namespace outpost
