#include "game/behaviours/BehaviourClasses.h"

#include "game/behaviours/TimeManager.h"
#include "platform/core/Registry.h"

namespace outpost {

void RegisterBehaviourClasses() {
  auto& r = Registry::Get();
  r.Add<TimeManager>("TimeManager");
}

}  // namespace outpost
