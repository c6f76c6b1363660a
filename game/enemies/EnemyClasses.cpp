#include "game/enemies/EnemyClasses.h"

#include "platform/core/Registry.h"

namespace outpost {

void RegisterEnemyClasses() {
  [[maybe_unused]] auto& r = Registry::Get();
}

}  // namespace outpost
