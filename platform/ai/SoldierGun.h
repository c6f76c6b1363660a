#pragma once
// A soldier's gun. The brain gives it a target and holds the trigger; the gun fires at the
// fire interval, in bursts or continuously, each shot a ray from the muzzle towards the
// target's aim point, bent at random within a cone that widens with range (so the hit rate
// falls with distance and with cover). A new target is first fired at after the reaction
// time. A hit on a soldier's hit box or body goes to its
// health component; a hit on anything else of another team (the player) is the damage
// message. Every shot calls `onFire` (the game plays the sound) and makes a noise.
// Disabled, the gun does not fire.
#include <functional>
#include <string>

#include "platform/core/Registry.h"

namespace outpost {

class TeamMember;

class SoldierGun : public Component {
 public:
  void OnCreate() override;
  void OnUpdate() override;

  float damage = 4;              // per hit
  float fireInterval = 0.15f;    // seconds between shots
  int burstLength = 4;           // shots in a burst
  float burstPause = 1.0f;       // seconds between bursts (plus up to half of it at random)
  float range = 60;              // metres
  float spreadDegrees = 1.5f;    // cone angle at the muzzle
  float spreadPerMetre = 0.2f;   // extra cone angle per metre of range, degrees
  float reactionTime = 0.5f;     // seconds from a new target to the first shot at it (±25 %)
  Ref<Entity> muzzle;            // where shots start; empty: `muzzlePath`, else 1.5 m above the soldier
  std::string muzzlePath;        // path of the muzzle below the gun's object ("Rifle/Muzzle"), for templates
  float noiseRadius = 45;        // metres within which a shot is heard
  std::string damageMessage = "Damage";  // message sent to a hit that is not a soldier
  bool friendlyFire = false;     // shots hurt the shooter's own team

  std::function<void(SoldierGun&)> onFire;  // every shot (the game's fire sound)

  int shotsFired = 0;  // state: shots since creation
  int hits = 0;        // state: shots that damaged something

  void SetTarget(TeamMember* target);
  TeamMember* Target() const;
  // Held, the gun fires at its pace; `bursts` pauses after every `burstLength` shots.
  void HoldTrigger(bool held, bool bursts);
  bool TriggerHeld() const { return held_; }
  // One shot at the target now (no timing); true when it damaged something.
  bool Fire();
  // A shot in the last `seconds`.
  bool FiredWithin(float seconds) const;

  static void Reflect(ClassBuilder<SoldierGun>& c);

 private:
  Entity* Shooter() const;
  bool Deliver(Entity& hit, Entity* shooter);

  Ref<TeamMember> target_;
  bool held_ = false;
  bool bursts_ = true;
  int burstShots_ = 0;
  double nextShot_ = 0;
  double lastShot_ = -1e9;
};

}  // namespace outpost
