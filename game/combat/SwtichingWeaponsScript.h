#pragma once
// Decides which weapon the player draws: at level start (the stored "EW"), from the two
// loadout slot buttons, from the next/previous buttons that walk the owned weapons, and from
// the pause-time weapon panel; it also fits the focus (zoom) and auto-fire buttons to the
// weapon in hand. The class name keeps its misspelling: scene data binds buttons to it.
//
// The level's lists. `weaponsID` is indexed two ways: by weapon number at level start and in
// EquipedWeaponByWeaponID (the armoury's numbers), and by the walk of NWeapon/PWeapon, whose
// ownership test (MemoryFunction) pairs indices 1..5 with other keys than the armoury does
// (1 "isShotGun", 3 "isMp5", 4 "isAK47", 5 "4Famas_F1"). An index must draw an owned weapon
// under both readings, so where the two keys differ the entry is a weapon owned under both:
//
//   index  armoury number / walk key       weaponsID entry
//   0      starter / always                "2Pistol"
//   1      Kriss Vector / "isShotGun"      "2Pistol"        (neither key implies the other)
//   2      shotgun / always                "2Pistol"        (the walk owns 2 unconditionally)
//   3      FAMAS / "isMp5"                 "4AssaultRifle"  (the MP5's model; "isMp5" is 1 from
//   4      MP5 / "isAK47"                  "4AssaultRifle"   the first run on and nothing clears
//   5      AK-47 / "4Famas_F1"             "4AssaultRifle"   it, so it is owned either way)
//   6      heavy machine gun / "isHMG"     "11GrenadeLauncherGun123"
//   7      Gatling / "isGatling"           "7GatlingGun"
//   8      M249 / "isM249"                 "8AssaultSniper"
//   9      grenade pack / (not walked)     "2Pistol"
//   10     knife / "Knife"                 "1Knife"
//   11     Maze (level start reads 0)      "1Knife"
//   12     sword                           "1Knife"
//
// The Kriss, shotgun, FAMAS and AK models are drawn by name instead: the loadout slots and
// the weapon panel, whose lists pair each button with its own key and name (docs/combat.md).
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
  static inline ClassRef<SwtichingWeaponsScript> instanse;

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
