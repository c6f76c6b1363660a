#include "platform/ai/SoldierRagdoll.h"

#include "platform/ai/AiQueries.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"

namespace outpost {

void SoldierRagdoll::OnStart() {
  if (active_) return;
  for (size_t i = 0; i < parts.size(); ++i) {
    Entity* part = parts[i].get();
    if (!part) {
      LogLine("SoldierRagdoll: " + GetEntity()->Path() + " parts[" + std::to_string(i) + "] is empty; skipped");
      continue;
    }
    ai::SetPartPhysics(*part, false);
  }
}

void SoldierRagdoll::Activate() {
  if (active_) return;
  active_ = true;
  for (auto& p : parts)
    if (Entity* part = p.get()) ai::SetPartPhysics(*part, true);
}

void SoldierRagdoll::Reflect(ClassBuilder<SoldierRagdoll>& c) {
  c.Field("parts", &SoldierRagdoll::parts);
  c.Op("Activate", &SoldierRagdoll::Activate);
}

}  // namespace outpost
