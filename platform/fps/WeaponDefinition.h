#pragma once
// One weapon of the player: a configured data record on the WeaponHolder (the player
// prefab lists them). The framework knows weapons only by these records.
#include <string>

#include "platform/core/Codec.h"

namespace outpost {

// What pulling the trigger does: hit scans from the camera, or a throw of a body.
enum class WeaponKind { Gun, Melee, Throw };

template <>
struct EnumNames<WeaponKind> {
  static constexpr const char* const kNames[] = {"gun", "melee", "throw"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 3;
};

struct WeaponDefinition {
  std::string name;               // the name the weapon is drawn by ("2Pistol")
  WeaponKind kind = WeaponKind::Gun;
  float damage = 10;              // damage units per hit (the bullet's default damage)
  float fireInterval = 0.2f;      // seconds between shots
  bool automatic = false;         // fires while the trigger is held; else once per pull
  int magazine = 12;              // rounds a full magazine holds; 0 = no magazine (melee)
  int reserve = 60;               // rounds carried besides the magazine at the start
  float reloadTime = 1.5f;        // seconds
  float spread = 1.0f;            // degrees: the widest a shot strays from the view
  int pellets = 1;                // hit scans per shot (shotguns)
  float range = 200;              // metres a hit scan reaches
  float meleeReach = 0;           // metres; melee weapons hit within this
  float equipTime = 0.3f;         // seconds from drawing until it can fire
  float noiseRadius = 30;         // metres within which soldiers hear a shot
  // Throwing weapons.
  std::string projectile;         // template name of the body thrown ("Grenade"), looked up when thrown
  float throwSpeed = 15;          // m/s along the view, tilted up a little
  float throwDelay = 0.5f;        // seconds from drawing to the throw
  float reequipDelay = 2.0f;      // seconds from the throw to drawing the previous weapon

  static void Reflect(RecordBuilder<WeaponDefinition>& r) {
    r.Field("name", &WeaponDefinition::name);
    r.Field("kind", &WeaponDefinition::kind);
    r.Field("damage", &WeaponDefinition::damage);
    r.Field("fireInterval", &WeaponDefinition::fireInterval);
    r.Field("automatic", &WeaponDefinition::automatic);
    r.Field("magazine", &WeaponDefinition::magazine);
    r.Field("reserve", &WeaponDefinition::reserve);
    r.Field("reloadTime", &WeaponDefinition::reloadTime);
    r.Field("spread", &WeaponDefinition::spread);
    r.Field("pellets", &WeaponDefinition::pellets);
    r.Field("range", &WeaponDefinition::range);
    r.Field("meleeReach", &WeaponDefinition::meleeReach);
    r.Field("equipTime", &WeaponDefinition::equipTime);
    r.Field("noiseRadius", &WeaponDefinition::noiseRadius);
    r.Field("projectile", &WeaponDefinition::projectile);
    r.Field("throwSpeed", &WeaponDefinition::throwSpeed);
    r.Field("throwDelay", &WeaponDefinition::throwDelay);
    r.Field("reequipDelay", &WeaponDefinition::reequipDelay);
  }
};

// Rounds of one weapon, kept by the holder.
struct WeaponAmmo {
  std::string name;
  int inMagazine = 0;
  int reserve = 0;

  static void Reflect(RecordBuilder<WeaponAmmo>& r) {
    r.Field("name", &WeaponAmmo::name);
    r.Field("inMagazine", &WeaponAmmo::inMagazine);
    r.Field("reserve", &WeaponAmmo::reserve);
  }
};

}  // namespace outpost
