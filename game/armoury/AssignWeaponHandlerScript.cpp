/*
 * OnCreate caches the inventory found on the same object, and OnStart turns two fixed short names
 * into item types and passes each to AddWeapon. OnCreate has to come first, because AddWeapon
 * returns without giving anything while that reference is empty.
 */
#include "game/armoury/AssignWeaponHandlerScript.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/fps/PlayerInventory.h"

namespace outpost {

void AssignWeaponHandlerScript::OnCreate() {
  inventory_.Reset(GetComponent<PlayerInventory>());
  if (!inventory_)
    GetEngine().LogOnce("AssignWeaponHandlerScript.inventory/" + GetEntity()->Path(),
                         "AssignWeaponHandlerScript: " + GetEntity()->Path() + " has no PlayerInventory; no items given");
}

std::string AssignWeaponHandlerScript::ItemTypeOf(const std::string& name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kTypes = {{
      {"knife", "Knife01"},
      {"pistol", "Pistol01"},
      {"shotgun", "Shotgun01"},
      {"assaultrifle", "AssaultRifle01"},
      {"heavyMachineGun", "HeavyMachineGun01"},
      {"gatlingGun", "GatlingGun01"},
  }};
  // The match is exact and case-sensitive: "heavyMachineGun" finds its type, "heavymachinegun"
  // gets the empty string.
  for (const auto& [shortName, type] : kTypes)
    if (shortName == name) return std::string(type);
  return {};
}

void AssignWeaponHandlerScript::OnStart() {
  // Both names are overwritten at every start, so values set earlier have no effect.
  weaponOne = "assaultrifle";
  weaponTwo = "pistol";
  for (const std::string* name : {&weaponOne, &weaponTwo}) {
    std::string type = ItemTypeOf(*name);
    if (!type.empty()) AddWeapon(type);
  }
}

void AssignWeaponHandlerScript::AddWeapon(std::string weaponName) {
  PlayerInventory* inventory = inventory_.get();
  if (!inventory) return;
  // A copy: giving items does not change the caps, but the walk must not depend on it.
  const std::vector<ItemCap> caps = inventory->ItemCaps();
  // Two caps of the type lead to two TryGiveItem calls; no matching cap means nothing is given.
  for (const ItemCap& cap : caps)
    if (cap.itemType == weaponName) inventory->TryGiveItem(weaponName, 0);
}

void AssignWeaponHandlerScript::Reflect(ClassBuilder<AssignWeaponHandlerScript>& c) {
  c.Op("AddWeapon", &AssignWeaponHandlerScript::AddWeapon);
}

}  // namespace outpost
