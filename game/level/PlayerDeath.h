#pragma once
// The team-battle respawn, one per level: when the player dies a marker stays where the player
// fell, a death camera shows for a while, and the player comes back at a random respawn point
// with full health; the enemy side scores a point. It must not sit on the player object,
// which the sequence hides.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace outpost {

class Image;

class PlayerDeath : public Component {
 public:
  // Becomes instance.
  void OnCreate() override;
  // Samples the player's position once a second (game time) while enabled.
  void OnEnable() override;
  // A deactivated object stops its sequences: the next death may start a new one.
  void OnDisable() override { dying_ = false; }

  Ref<Entity> player;                     // the player object (PlayerManager, damage handler)
  Ref<Entity> pCamera;                    // death camera, shown while the player is down
  Ref<Image> healthBar;                   // refilled on respawn
  Ref<Entity> crosshair;
  std::vector<Ref<Entity>> playerPosition;  // respawn points: position and rotation
  Ref<Entity> cube;                       // template of the death marker
  Vec3 newCurrentPosition{};              // the player's position, sampled every 1 s (state)

  static constexpr ClassInstance<PlayerDeath> instance{};

  // Starts the death sequence (marker 2 s, death camera 2 s, respawn).
  void PlayerDeathFunciton();  // the spelling scene bindings use
  // The death sequence is running.
  bool IsDying() const { return dying_; }

  static void Reflect(ClassBuilder<PlayerDeath>& c);

 private:
  Sequence SamplePosition();
  Sequence DeathSequence();
  void Respawn();
  bool dying_ = false;
};

}  // namespace outpost
