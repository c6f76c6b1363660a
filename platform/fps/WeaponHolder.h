#pragma once
// The player's weapons: the configured definitions, the weapon in hand, its timing (fire
// interval, equip time, reload) and ammunition, and the throws. Weapons are drawn by name;
// the framework knows no name of its own. Each weapon has an object under the camera named
// after it, carrying its Bullet; only the drawn weapon's object is active. A bullet object
// authored in the prefab under that name is used as it is; otherwise one is made from the
// bullet settings below.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/fps/Bullet.h"
#include "platform/fps/FpsInput.h"
#include "platform/fps/WeaponDefinition.h"

namespace outpost {

class FpsCamera;

class WeaponHolder : public Component {
 public:
  void OnCreate() override;
  void OnStart() override;
  void OnDisable() override { throwing_ = false; }

  std::vector<WeaponDefinition> weapons;  // every weapon the player can draw
  std::string startWeapon;                // drawn at the start; empty = the first listed
  Ref<Entity> camera;                     // where shots leave from; empty = the FpsCamera below
  BulletDamageMode bulletDamageMode = BulletDamageMode::Message;  // for bullets made here
  std::string bulletMessage = "Damage";   // DamageMethodName of bullets made here
  Ref<Entity> bloodfx;                    // bloodfx of bullets made here
  bool autoReload = true;                 // pulling the trigger on an empty magazine reloads

  // State.
  std::string currentWeapon;              // the name of the weapon in hand
  std::vector<WeaponAmmo> ammo;           // rounds per weapon

  // Draws the named weapon. False (and a log line) when there is none of that name. The
  // draw cancels a reload; the weapon fires after its equip time. OnWeaponSet follows every
  // draw, also of the weapon already in hand.
  bool SetWeapon(const std::string& name);
  bool SetWeaponOp(std::string name) { return SetWeapon(name); }
  const std::string& CurrentWeaponName() const { return currentWeapon; }
  const WeaponDefinition* CurrentDefinition() const { return Find(currentWeapon); }
  const WeaponDefinition* Find(const std::string& name) const;
  WeaponAmmo* AmmoOf(const std::string& name);
  Bullet* BulletOf(const std::string& name) const;
  Bullet* CurrentBullet() const { return BulletOf(currentWeapon); }

  // The reload activity: starts when the weapon has a magazine that is not full, rounds in
  // reserve, and is not being drawn. No shot leaves while it runs.
  bool StartReload();
  void Reload() { StartReload(); }
  bool IsReloading() const { return reloading_; }
  // Restocks every weapon: a full magazine and the reserve it started with (a weapon that
  // holds more keeps it). A supply crate gives the rounds back this way.
  void Restock();
  // How far the running reload is, 0..1 (0 when none runs), for a reload bar.
  float ReloadProgress() const;
  bool IsEquipping() const;
  // One pull of the trigger now (the console's `fire`): a shot if the weapon can fire.
  bool Fire();
  int ShotsFired() const { return shots_; }

  // A throw: draws the throwing weapon `name`, throws its body after its throw delay, and
  // draws the weapon held before after its re-equip delay (game time).
  Sequence ThrowWeapon(std::string name);
  bool IsThrowing() const { return throwing_; }

  // Called by FpsPlayer once a frame with what the controls read.
  void Tick(const FpsInput::Frame& input);

  Event<std::string> OnWeaponSet;     // after each draw: the weapon's name
  Event<std::string> OnFired;         // after each shot or throw
  // Runs just before the re-equip draw of a throw, with the weapon about to be drawn.
  std::function<void(const std::string&)> beforeReequip;

  static void Reflect(ClassBuilder<WeaponHolder>& c);

 private:
  Entity* CameraObject() const;
  void MakeWeaponObjects();
  void Schedule(double now, const WeaponDefinition& def);
  void Shoot(const WeaponDefinition& def);
  void ThrowBody(const WeaponDefinition& def);
  void FinishReload();

  std::vector<Ref<Entity>> weaponObjects_;  // per definition, same order
  bool reloading_ = false;
  double reloadEnd_ = 0;
  double reloadStart_ = 0;
  double equipEnd_ = 0;
  double nextShot_ = 0;
  bool throwing_ = false;
  int shots_ = 0;
};

}  // namespace outpost
