#include "platform/ai/Noise.h"

#include "platform/ai/AiQueries.h"
#include "platform/ai/SoldierPerception.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"

namespace outpost {

void MakeNoise(Engine& engine, Vec3 position, float radius, Entity* source) {
  if (!(radius > 0)) return;
  for (SoldierPerception* p : engine.Objects().FindComponents<SoldierPerception>())
    if (p->IsRunning() && !(source && ai::IsUnder(p->GetEntity(), source))) p->Hear(position, radius, source);
}

}  // namespace outpost
