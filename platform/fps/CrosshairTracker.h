#pragma once
// The crosshair's target tracking: each frame a sphere is cast along the view, as far as the
// reach set for the weapon in hand; an object of a hostile team under it is tracked. Events
// tell when tracking starts and stops; with autoFire on, the trigger is pulled while a target
// is tracked (the game's automatic fire mode): held for automatic weapons, pulled anew each
// frame for the others, and released when tracking stops.
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace outpost {

struct WeaponReach {
  std::string weapon;  // weapon name
  float reach = -1;    // metres; 0 = no tracking; below 0 = unlimited

  static void Reflect(RecordBuilder<WeaponReach>& r) {
    r.Field("weapon", &WeaponReach::weapon);
    r.Field("reach", &WeaponReach::reach);
  }
};

class TeamMember;

class CrosshairTracker : public Component {
 public:
  float radius = 0.3f;               // metres, the sphere cast along the view
  float defaultReach = -1;           // metres for weapons not listed; below 0 = unlimited
  std::vector<WeaponReach> reachByWeapon;
  int team = 0;                      // the player's side: members of other teams are targets
  bool autoFire = false;             // pull the trigger while tracking (state the game sets)
  std::string headTag = "Head";      // tag of a target's head zone (the console's `aim`)

  // State.
  Ref<Entity> tracked;               // the target under the crosshair (its team object)
  bool isTracking = false;

  // The reach for a weapon name: the listed one, else defaultReach.
  float ReachFor(const std::string& weapon) const;
  void SetReach(const std::string& weapon, float reach);
  void SetAutoFire(bool on);

  Event<Entity*> OnTrackStart;  // the team object of the target
  Event<> OnTrackStop;

  // Called by FpsPlayer once a frame, after the view has turned.
  void Tick();

  static void Reflect(ClassBuilder<CrosshairTracker>& c);

 private:
  void Stop();
  void KeepPulling();
};

}  // namespace outpost
