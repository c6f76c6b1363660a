#include "platform/ai/Noise.h"

#include <vector>

#include "platform/ai/AiQueries.h"
#include "platform/ai/SoldierPerception.h"
#include "platform/core/Engine.h"
#include "platform/core/Scratch.h"
#include "platform/core/World.h"

namespace outpost {

namespace {
// The listeners' list, kept by the engine so that a shot allocates nothing once it has grown.
struct NoiseListeners {
  std::vector<SoldierPerception*> shelf;
};
}  // namespace

void MakeNoise(Engine& engine, Vec3 position, float radius, Entity* source) {
  if (!(radius > 0)) return;
  Scratch<SoldierPerception*> listeners(engine.Get<NoiseListeners>().shelf);
  engine.Objects().FindComponents(*listeners);
  for (SoldierPerception* p : *listeners)
    if (p->IsRunning() && !(source && ai::IsUnder(p->GetEntity(), source))) p->Hear(position, radius, source);
}

}  // namespace outpost
