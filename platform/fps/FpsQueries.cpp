#include "platform/fps/FpsQueries.h"

#include "platform/core/Engine.h"

namespace outpost::fps {

// Until the physics module's scene colliders are in, nothing is hit and the player moves
// straight.
bool Raycast(Engine&, Vec3, Vec3, float, const Entity*, FpsHit&) { return false; }
bool SphereCast(Engine&, Vec3, float, Vec3, float, const Entity*, FpsHit&) { return false; }
void OverlapSphere(Engine&, Vec3, float, std::vector<Entity*>& out) { out.clear(); }
void AddExplosionForce(Entity&, float, Vec3, float, float) {}
bool Launch(Entity&, Vec3) { return false; }
bool MoveCharacter(Entity& player, Vec3 motion, float, float) {
  player.SetPosition(player.Position() + motion);
  return true;
}
void SetCharacterHeight(Entity&, float) {}
void TeleportCharacter(Entity& player, Vec3 position) {
  player.SetPosition(position);
  player.MarkTeleported();
}
bool FindPath(Engine&, Vec3, Vec3, std::vector<Vec3>&) { return false; }

}  // namespace outpost::fps
