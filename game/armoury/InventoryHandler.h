#pragma once
// The armoury's weapon shop: shows one catalogue entry at a time (model, stats, name), buys
// entries with cash and equips the one a level starts with. Ownership, cash, the equipped
// weapon "EW" and the grenade stock live in the settings store and are read when needed;
// the entry on show also goes into the selection holder's WeaponEquipedlID.
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class Text;
class Image;

class InventoryHandler : public Component {
 public:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  // Per weapon number 0..12.
  std::vector<Ref<Entity>> weaponModels;  // display model; exactly one active
  std::vector<Ref<Entity>> audio;         // activated together with the model
  std::vector<int> weaponsAmount;         // price, cash
  std::vector<int> damage;                // stats 0..100, shown as bars filled to stat / 100
  std::vector<int> capacity;
  std::vector<int> accuacy;  // sic: scene data uses this name
  std::vector<int> firerate;
  std::vector<std::string> gunName;  // display name

  Ref<Image> damageBar, clipSizeBar, accuracyBar, fireRateBar;  // fill 0..1
  Ref<Entity> damageHolder;  // never switched
  Ref<Entity> clipSizeHolder, accuracyHolder, fireRateHolder;  // hidden for the grenade pack
  Ref<Entity> grenadeTag;                                      // shown for the grenade pack only
  Ref<Text> name;            // entry name
  Ref<Text> grenadeCounter;  // grenades in stock
  Ref<Text> currentCash;     // cash shown
  Ref<Entity> btnBuy;        // buy button; the text inside shows the price
  Ref<Entity> selectBtnTM;   // select button; the text inside reads "SELECT" or "EQUIPED"
  Ref<Entity> dialog;        // not enough cash
  std::vector<Ref<Entity>> arrows;  // tutorial pointers; elements 1 and 2 are used
  Ref<Entity> invPanel, inventory;
  Ref<Entity> modeSelection;  // the menu's mode panel; the menu controller's when not set
  std::vector<Ref<Entity>> weaponsLockIcon;  // elements 0..6

  int selectedWeaponID = 0;  // the entry on show

  static constexpr ClassInstance<InventoryHandler> Instance{};

  void OnWeaponClick(int clickID);
  void BtnBuy();
  void SelectEquipedWeapon();
  void CheckLockWeaponStatus();
  void DisableLockIcons();
  void AddGrenade_();
  void Deavting();  // sic: bound by name from the closing animation
  void SetAnimatorFalse();

  // Cash shown on `currentCash` counts down by `multiplier` every 0.05 s (game time) until
  // `amount` has been taken; the stored cash is already final.
  Sequence ReductCash(int amount, int multiplier);
  // The same shape on `grenadeCounter`, counting up.
  Sequence AddGrenade(int amount, int multiplier);
  // Fills a stat bar from 0 in steps of 0.05 every 0.05 s of real time.
  Sequence FillBar(Ref<Image> img, float amount);

  // Whether a weapon number counts as owned now (0 and the flags that hold nonzero).
  bool IsOwned(int weaponNumber) const;

  static void Reflect(ClassBuilder<InventoryHandler>& c);

 private:
  Entity* At(const std::vector<Ref<Entity>>& list, int i, const char* field) const;
  bool IntAt(const std::vector<int>& list, int i, const char* field, int& out) const;
  void SetActive(const Ref<Entity>& e, bool on) const;
  void SetLabel(const Ref<Entity>& button, const std::string& text) const;
  void StartFill(int slot, const Ref<Image>& bar, const std::vector<int>& stats, const char* field, int clickID);
  Sequence CountLabel(Ref<Text> label, int amount, int step);
  SequenceId fills_[4];
};

}  // namespace outpost
