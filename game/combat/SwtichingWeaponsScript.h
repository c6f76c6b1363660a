#pragma once
// Decides which weapon the player draws: at level start (the stored "EW"), from the two
// loadout slot buttons, from the next/previous buttons that walk the owned weapons, and from
// the pause-time weapon panel; it also fits the focus (zoom) and auto-fire buttons to the
// weapon in hand. The class name keeps its misspelling: scene data binds buttons to it.
//
// The level's lists. `weaponsID` is indexed by weapon number in the catalogue's order
// (game/core/WeaponCatalogue.h): at level start (the stored "EW"), in EquipedWeaponByWeaponID
// and in the walk of NWeapon/PWeapon, whose ownership test (MemoryFunction) asks each number's
// own catalogue key. So a level starts with the weapon the armoury equipped, and the walk
// passes every weapon not bought (docs/combat.md has the list Env_1 configures).
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class Image;
class LevelManagerScript;

class SwtichingWeaponsScript : public Component {
 public:
  void OnCreate() override;
  void OnStart() override;

  std::vector<std::string> weaponsID;        // weapon name per index (table above)
  std::vector<std::string> weaponIconArray;  // icon picture per index of weaponsID
  Ref<Image> weaponIcon;                     // shows the icon of the weapon drawn by number
  std::vector<std::string> weaponNameArray;  // weapon name per button of the weapon panel
  Ref<Entity> btnFocus, btnAutoFire;         // the zoom and auto-fire buttons
  Ref<Entity> grenade, daggerGrenade;        // the grenade button and the dagger-grenade button
  Ref<Entity> weaponSwitchingPanel;          // the pause-time weapon panel
  Ref<LevelManagerScript> levelManager;      // the control shell; empty = its live instance

  // State.
  std::string equipWeapon1_Name, equipWeapon2_Name;  // loadout slots, read at creation
  int wID = 0;                        // index of the weapon last drawn by number
  bool NextWeaponUnlockCheck = false; // the last ownership test's answer
  int modeRuntimeChange = 0;          // 1 when level start switched to tap fire

  // The live switcher; the name keeps its misspelling (other parts call through it).
  static constexpr ClassInstance<SwtichingWeaponsScript> instanse{};

  void BtnOnWeapon1EquipClick();
  void BtnOnWeapon2EquipClick();
  void NWeapon();
  void PWeapon();
  void BtnOnWeaponSwitchClick();
  void BtnOnWeaponClick(int weaponID);
  void EquipedWeaponByWeaponID(int weaponID);
  void BtnOneDisabler();
  void BtnTwoDisabler();
  void MemoryFunction();
  Sequence ChangeWeapon(int weaponID);

  static void Reflect(ClassBuilder<SwtichingWeaponsScript>& c);

 private:
  LevelManagerScript* Shell() const;
  void SlotAdjustments(const std::string& slotName);
  // weaponsID[index], or nothing (logged once) when the list has no such entry.
  const std::string* WeaponAt(int index, const char* step) const;
  void ShowIcon(int index);
  void Draw(const std::string& name);
  void ShowFocusUnlessGatling(const std::string& name);
};

}  // namespace outpost
