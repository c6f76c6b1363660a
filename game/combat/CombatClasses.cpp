#include "game/combat/CombatClasses.h"

#include "platform/core/Registry.h"

namespace outpost {

void RegisterCombatClasses() {
  [[maybe_unused]] auto& r = Registry::Get();
}

}  // namespace outpost
