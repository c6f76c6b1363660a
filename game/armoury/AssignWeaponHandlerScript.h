#pragma once
// Puts the level player's fixed items into its inventory when it starts: one
// "AssaultRifle01" and one "Pistol01" for each cap of those types the inventory has.
#include <string>

#include "platform/core/Registry.h"

namespace outpost {

class PlayerInventory;

class AssignWeaponHandlerScript : public Component {
 public:
  void OnCreate() override;
  void OnStart() override;

  // Gives one item of the type named `weaponName` with id 0 for every cap of that type.
  void AddWeapon(std::string weaponName);
  // The inventory item type of a short weapon name ("pistol" → "Pistol01"); empty when unknown.
  static std::string ItemTypeOf(const std::string& name);

  static void Reflect(ClassBuilder<AssignWeaponHandlerScript>& c);

 private:
  Ref<PlayerInventory> inventory_;  // on the same object, found at creation
  std::string weaponOne, weaponTwo;
};

}  // namespace outpost
