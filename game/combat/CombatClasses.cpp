/*
 * Fills the shared registry with the combat components, pairing each class with a text name.
 * Entries made with Add rely on the class itself for its description, while the AddNamed entries
 * also pass the describing function. The pass only records entries and creates no component, and
 * nothing in it reads back an earlier entry.
 */
#include "game/combat/CombatClasses.h"

#include "game/armoury/AssignWeaponHandlerScript.h"
#include "game/armoury/GunID.h"
#include "game/combat/BarrelDamage.h"
#include "game/combat/BarrelExplotionHandlerScript.h"
#include "game/combat/CrossHairHandler.h"
#include "game/combat/FloatingText.h"
#include "game/combat/FloatingTextController.h"
#include "game/combat/GranadeController.h"
#include "game/combat/GrenadeDestroyer.h"
#include "game/combat/GrenadeDestroyer_.h"
#include "game/combat/GrenadeSoundHandler.h"
#include "game/combat/GunPickUp.h"
#include "game/combat/HeadShotDisabler.h"
#include "game/combat/InGameWeaponSwitcherScreenHandler.h"
#include "game/combat/MedKits.h"
#include "game/combat/PlayerGunSounds.h"
#include "game/combat/ReloadSoundEffect.h"
#include "game/combat/SniperScript.h"
#include "game/combat/SwtichingWeaponsScript.h"
#include "game/combat/ToGetActiveWeaponStatus.h"
#include "platform/core/Registry.h"

namespace outpost {

void RegisterCombatClasses() {
  // Bound by reference, so the entries below go into the shared registry itself.
  auto& r = Registry::Get();

  // Weapon switching and the weapon in hand
  r.Add<SwtichingWeaponsScript>("SwtichingWeaponsScript");
  r.Add<InGameWeaponSwitcherScreenHandler>("InGameWeaponSwitcherScreenHandler");
  r.Add<ToGetActiveWeaponStatus>("ToGetActiveWeaponStatus");
  r.Add<CrossHairHandler>("CrossHairHandler");
  r.Add<GunPickUp>("GunPickUp");
  // One reload-sound component under the names the weapon models' scenes use
  r.AddNamed<ReloadSoundEffect>("GatlingReloadingEffect", &ReloadSoundEffect::ReflectModel);
  // Same class and same describing function as the entry above; only the name differs. A change to
  // ReloadSoundEffect::ReflectModel therefore reaches all three weapon models at once. The
  // spelling is part of the key, so it has to stay as the scenes have it.
  r.AddNamed<ReloadSoundEffect>("GreanadeLauncherReloadEffect", &ReloadSoundEffect::ReflectModel);
  r.AddNamed<ReloadSoundEffect>("MachineGunReloadingEffect", &ReloadSoundEffect::ReflectModel);

  // Grenades, med kits and the scope
  r.Add<GranadeController>("GranadeController");
  r.Add<GrenadeDestroyer>("GrenadeDestroyer");
  // The trailing underscore is part of the name: this is a separate class from the one above, with
  // its own header, and the two entries can't be merged.
  r.Add<GrenadeDestroyer_>("GrenadeDestroyer_");
  r.Add<GrenadeSoundHandler>("GrenadeSoundHandler");
  r.Add<MedKits>("MedKits");
  r.Add<SniperScript>("SniperScript");
  r.Add<PlayerGunSounds>("PlayerGunSounds");

  // Hits, barrels and popups
  r.Add<BarrelExplotionHandlerScript>("BarrelExplotionHandlerScript");
  r.Add<BarrelDamage>("BarrelDamage");
  r.Add<FloatingTextController>("FloatingTextController");
  r.Add<FloatingText>("FloatingText");
  r.Add<HeadShotDisabler>("HeadShotDisabler");

  // The level player's armoury parts
  r.Add<AssignWeaponHandlerScript>("AssignWeaponHandlerScript");
  r.Add<GunID>("GunID");
}

}  // namespace outpost
