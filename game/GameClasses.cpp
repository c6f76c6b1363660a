#include "game/GameClasses.h"

#include "game/core/GameplayStatistic.h"
#include "game/core/UserStatsHolder.h"
#include "platform/PlatformClasses.h"
#include "platform/core/Registry.h"

namespace outpost {

void RegisterGameClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterPlatformClasses();
  auto& r = Registry::Get();

  // Player data
  r.Add<GameplayStatistic>("GameplayStatistic");
  r.Add<UserStatsHolder>("UserStatsHolder");
}

}  // namespace outpost
