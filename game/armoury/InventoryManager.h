#pragma once
// The loadout screen: two slots, each holding a weapon name ("2Pistol"), stored as
// "weaponOne" and "weaponTwo" and copied into the selection holder. Press a slot, then a
// weapon button; the button's weapon name (`weaponNames`, else its label) is put into the
// slot. Slots and buttons read the weapons' display names ("PISTOL"). A weapon is never in
// both slots, and only weapons the player owns go in: the buttons of the others are locked.
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class Text;
class Button;

class InventoryManager : public Component {
 public:
  void OnCreate() override;
  // Locks the weapon buttons of weapons the player does not own (ownership grows while the
  // armoury is open, so this is read at every opening).
  void OnEnable() override;
  void OnStart() override;

  Ref<Text> eqiupWeaponOneText;  // sic: scene data uses these names; slot one's weapon name
  Ref<Text> eqiupWeaponTwoText;  // slot two's weapon name
  Ref<Entity> weapon1Slot;       // slot buttons; their image is tinted red while chosen
  Ref<Entity> weapon2Slot;
  // The weapon buttons: a press passes the button itself to BtnEquipWeapon.
  std::vector<Ref<Button>> weaponButtons;
  // weaponNames[i]: the weapon name of weaponButtons[i]; a button without one is named by its label.
  std::vector<std::string> weaponNames;

  int selectedSlotID = 0;  // 1 or 2 once a slot is chosen

  void SelectedWeaponSlot(int slotID);
  void BtnEquipWeapon(Entity* btn);

  // A stored slot whose weapon the player does not own (the first run's shotgun, a name no
  // weapon has) gets the first owned weapon of the catalogue that the other slot does not
  // hold; the selection holder's copies follow. Run when the screen starts and before a
  // level loads.
  static void KeepOwnedLoadout(Engine& engine);

  static void Reflect(ClassBuilder<InventoryManager>& c);

 private:
  void Save();
  std::string WeaponOf(Entity* button) const;
  void ShowSlots();
  std::string slotOne_, slotTwo_;  // the slots' weapon names (their labels show display names)
};

}  // namespace outpost
