#pragma once
// The loadout screen: two slots, each holding a weapon name ("2Pistol"), stored as
// "weaponOne" and "weaponTwo" and copied into the selection holder. Press a slot, then a
// weapon button; the weapon button's label is the name put into the slot. A weapon is never
// in both slots.
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class Text;
class Button;

class InventoryManager : public Component {
 public:
  void OnCreate() override;
  void OnStart() override;

  Ref<Text> eqiupWeaponOneText;  // sic: scene data uses these names; slot one's weapon name
  Ref<Text> eqiupWeaponTwoText;  // slot two's weapon name
  Ref<Entity> weapon1Slot;       // slot buttons; their image is tinted red while chosen
  Ref<Entity> weapon2Slot;
  // The weapon buttons: a press passes the button itself to BtnEquipWeapon.
  std::vector<Ref<Button>> weaponButtons;

  int selectedSlotID = 0;  // 1 or 2 once a slot is chosen

  void SelectedWeaponSlot(int slotID);
  void BtnEquipWeapon(Entity* btn);

  static void Reflect(ClassBuilder<InventoryManager>& c);

 private:
  void Save();
};

}  // namespace outpost
