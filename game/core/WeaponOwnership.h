#pragma once
// Which weapons the player owns, read from the settings store at the moment of use, and the
// gun kept while the melee mode holds the knife in "EW". Only owned weapons may reach a level:
// the armoury, the loadout and the menu's level start all ask here.
#include <string_view>
#include <utility>

#include "game/core/WeaponCatalogue.h"
#include "platform/store/SettingsStore.h"

namespace outpost {

// The gun last equipped, by weapon number. Choosing the melee mode writes the knife into "EW";
// leaving it gives this gun back (first run: missing, so "EW" or the MP5 stands in).
inline constexpr std::string_view kLastGunKey = "LastGun";

inline constexpr int kFirstRunGun = 4;  // the MP5, owned and equipped on the first run

// A weapon number the player may carry: the starter weapon always, an entry with an ownership
// key while its flag is nonzero. The grenade pack is a stock, not a weapon in hand.
inline bool IsWeaponOwned(const SettingsStore& store, int number) {
  auto entry = FindCatalogueEntry(number);
  if (!entry || entry->kind == CatalogueKind::Consumable) return false;
  return entry->ownershipKey.empty() || store.GetInt(entry->ownershipKey) != 0;
}

inline bool IsGun(int number) {
  auto entry = FindCatalogueEntry(number);
  return entry && entry->kind == CatalogueKind::Gun;
}

// Loadout weapons that no catalogue number draws, with the flag that owns them. The sniper
// rifle came with the M249 before the M249 was a gun of its own: its owners keep it.
inline constexpr std::pair<std::string_view, std::string_view> kWeaponsOutsideCatalogue[] = {
    {"11GrenadeLauncherGun123", "isGrenadeLauncher"},
    {"8AssaultSniper", "isM249"},
};

// A loadout weapon name ("4AssaultRifle") is owned when a catalogue entry drawn by that name
// is owned, or its own flag for a weapon outside the catalogue.
inline bool IsWeaponNameOwned(const SettingsStore& store, std::string_view name) {
  if (name.empty()) return false;
  for (const CatalogueEntry& e : kWeaponCatalogue)
    if (e.levelName == name && IsWeaponOwned(store, e.number)) return true;
  for (auto [other, key] : kWeaponsOutsideCatalogue)
    if (other == name && store.GetInt(key) != 0) return true;
  return false;
}

// Keeps `number` as the gun to give back after the melee mode; melee weapons and the grenade
// pack are not kept.
inline void RememberGun(SettingsStore& store, int number) {
  if (IsGun(number)) store.SetInt(kLastGunKey, number);
}

// The gun to equip when the player leaves the melee mode: the remembered gun, else the gun in
// "EW", else the first run's MP5, else the starter weapon, whichever is first owned.
inline int GunToRestore(const SettingsStore& store) {
  for (int candidate : {store.GetInt(kLastGunKey, -1), store.GetInt("EW", -1), kFirstRunGun})
    if (IsGun(candidate) && IsWeaponOwned(store, candidate)) return candidate;
  return kStarterWeapon;
}

}  // namespace outpost
