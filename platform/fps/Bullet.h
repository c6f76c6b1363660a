#pragma once
// The damage of one weapon's hit scans. Each weapon of the player has its bullet on the
// weapon's object (Player/Camera/<weapon name>), which becomes active when the weapon is drawn.
//
// A hit, in order:
//   0. `impactfx`, and the impact effect of a SurfaceIdentifier on the hit object or above it;
//   1. message modes: the per-hit step `onHit` (the game's hit rules) runs; then the
//      message DamageMethodName is sent to the hit object with `Damage` (no receiver
//      needed), and `Damage` returns to `DefaultDamage`;
//   2. damage-handler modes: `Damage` goes to the player damage handler, the soldier hit
//      box or health, or the damage receiver found on the hit object or its parents, and
//      `Damage` returns to `DefaultDamage`.
#include <functional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/fps/FpsQueries.h"

namespace outpost {

enum class BulletDamageMode { None, DamageHandler, Message, Both };

template <>
struct EnumNames<BulletDamageMode> {
  static constexpr const char* const kNames[] = {"none", "damageHandler", "message", "both"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 4;
};

class Bullet;

// One hit as the per-hit step sees it.
struct BulletHit {
  Bullet* bullet = nullptr;
  FpsHit hit;
  std::string tag;           // the hit object's tag
  Entity* shooter = nullptr; // the player
};

class Bullet : public Component {
 public:
  void OnCreate() override;
  void OnStart() override;

  float Damage = 10;                    // damage units of the next hit
  float DefaultDamage = 10;             // `Damage` returns to this after every hit (copied at creation)
  BulletDamageMode damageMode = BulletDamageMode::Both;
  std::string DamageMethodName = "Damage";  // the message sent to what is hit
  Ref<Entity> bloodfx;                  // blood effect template; the game spawns it
  Ref<Entity> impactfx;                 // spawned at every hit point when set
  float impactLifetime = 2;             // seconds an impact effect stays

  // The per-hit step (the game's hit rules), in the message modes.
  std::function<void(BulletHit&)> onHit;
  // Every bullet, when it first becomes active, raises its engine's FpsHooks::bulletStarted
  // (the game sets the damage there).
  // The most recently created bullet.
  static constexpr ClassInstance<Bullet> Latest{};

  // One hit scan. Returns whether it hit something.
  bool Fire(Vec3 origin, Vec3 direction, float range, Entity* shooter);
  // Runs the damage steps for a hit found elsewhere (melee sweeps).
  void ApplyHit(const FpsHit& hit, Entity* shooter);

  void SetDamage(float d) { Damage = d; }
  int HitCount() const { return hits_; }

  static void Reflect(ClassBuilder<Bullet>& c);

 private:
  int hits_ = 0;
};

}  // namespace outpost
