#pragma once
// Holding and giving back the fire of listed soldiers (a pause and its resume).
#include <vector>

#include "platform/ai/SoldierGun.h"
#include "platform/core/Entity.h"

namespace outpost {

// Enables or disables every soldier gun in the listed soldiers' subtrees, hidden parts included.
inline void SetGunsOf(const std::vector<Ref<Entity>>& soldiers, bool enabled) {
  for (const Ref<Entity>& soldier : soldiers)
    if (Entity* s = soldier.get())
      for (SoldierGun* gun : s->GetComponentsInChildren<SoldierGun>(true)) gun->SetEnabled(enabled);
}

}  // namespace outpost
