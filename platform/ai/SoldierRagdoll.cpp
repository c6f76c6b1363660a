/*
 * Switches a soldier's body parts over to physics and later freezes them. OnCreate() completes the
 * parts list, OnStart() turns physics off for it, and Activate() turns it on once and starts
 * Settle(), which freezes the parts after its wait.
 */
#include "platform/ai/SoldierRagdoll.h"

#include "platform/ai/AiQueries.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"

namespace outpost {

void SoldierRagdoll::OnCreate() {
  for (const std::string& path : partPaths) {
    Entity* part = GetEntity()->FindDescendant(path);
    if (!part) {
      LogLine("SoldierRagdoll: " + GetEntity()->Path() + " partPaths has no object at \"" + path + "\"; skipped");
      continue;
    }
    // A part that is both listed and named by a path is kept once.
    bool listed = false;
    for (auto& p : parts) listed = listed || p.get() == part;
    if (!listed) parts.emplace_back(part);
  }
}

void SoldierRagdoll::OnStart() {
  // If Activate() ran before the start, switching physics off here would undo it.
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
  // With 0 or less, Settle() never runs and the parts stay under physics.
  if (settleSeconds > 0) StartSequence(Settle());
}

Sequence SoldierRagdoll::Settle() {
  co_await Wait(settleSeconds);  // game time
  for (auto& p : parts)
    if (Entity* part = p.get()) ai::FreezePart(*part);
  settled_ = true;
}

void SoldierRagdoll::Reflect(ClassBuilder<SoldierRagdoll>& c) {
  c.Field("parts", &SoldierRagdoll::parts);
  c.Field("partPaths", &SoldierRagdoll::partPaths);
  c.Field("settleSeconds", &SoldierRagdoll::settleSeconds);
  c.Op("Activate", &SoldierRagdoll::Activate);
}

}  // namespace outpost
