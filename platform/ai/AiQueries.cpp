#include "platform/ai/AiQueries.h"

#include "platform/core/Engine.h"

namespace outpost::ai {

bool IsUnder(const Entity* object, const Entity* root) {
  if (!root) return false;
  for (const Entity* e = object; e; e = e->Parent())
    if (e == root) return true;
  return false;
}

bool Raycast(Engine& /*engine*/, Vec3 /*origin*/, Vec3 /*direction*/, float /*maxDistance*/, const Entity* /*ignore*/,
             AiHit& /*hit*/) {
  return false;
}

bool LineOfSight(Engine& engine, Vec3 from, Vec3 to, const Entity* viewer, const Entity* target) {
  Vec3 d = to - from;
  float len = Length(d);
  if (len < 1e-4f) return true;
  AiHit hit;
  if (!Raycast(engine, from, d / len, len, viewer, hit)) return true;
  return IsUnder(hit.object, target);
}

bool HasAgent(Entity& /*soldier*/) { return false; }
bool MoveTo(Entity& /*soldier*/, Vec3 /*destination*/, float /*speed*/) { return false; }
void StopMoving(Entity& /*soldier*/) {}
void DisableMovement(Entity& /*soldier*/) {}
bool NearestWalkable(Engine& /*engine*/, Vec3& /*point*/, float /*searchRadius*/) { return true; }
void SetPartPhysics(Entity& /*part*/, bool /*physicsDriven*/) {}
bool IsPartPhysicsDriven(const Entity& /*part*/) { return false; }

}  // namespace outpost::ai
