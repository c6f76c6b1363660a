#include "game/armoury/InventoryHandler.h"

#include <algorithm>

#include "game/audio/MMSoundHandler.h"
#include "game/core/Cash.h"
#include "game/core/LabelNumber.h"
#include "game/core/MainMenuScreen.h"
#include "game/core/StoredCounters.h"
#include "game/core/UserStatsHolder.h"
#include "game/core/WeaponCatalogue.h"
#include "game/core/WeaponOwnership.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace outpost {

namespace {
constexpr int kMenuClickBuy = 3;  // the menu sound handler's click slot for buy presses
constexpr int kGrenadesPerPack = 6;
constexpr int kCashStep = 500;

// Lock icon elements and the flags that hide them: the keys of the save record, and beside
// them the ownership keys of the tiles the icons sit on (a shotgun or Kriss Vector bought
// with cash writes only those). "isSniper" and "isGrenadeLauncher" are read-only flags of the
// save record: no purchase or reward of the game writes them (they stay 0 on a save made
// here), so icons 3 and 6 go with their tiles' own keys.
struct LockIcon {
  int element;
  const char* key;
};
constexpr LockIcon kLockIcons[] = {
    {0, "isMp5"},
    {1, "isAK47"},
    {2, "isAdShotGun"}, {2, "isShotGun"},       // on the shotgun's tile
    {3, "isSniper"}, {3, "9Kriss_Vector"},      // on the Kriss Vector's tile
    {4, "isHMG"},
    {5, "isGatling"},
    {6, "isGrenadeLauncher"}, {6, "Knife"},
};

bool IsInside(const Entity* e, const Entity* ancestor) {
  for (; e; e = e->Parent())
    if (e == ancestor) return true;
  return false;
}
}  // namespace

void InventoryHandler::OnCreate() { Instance.Set(this); }

void InventoryHandler::OnEnable() {
  SettingsStore& store = GetEngine().Store();
  LogLine("isGatling " + std::to_string(store.GetInt("isMp5")));
  // The menu's counter and this one show the same store value; a buy counts down from it.
  if (Text* t = currentCash.get()) t->SetText(std::to_string(store.GetInt("currentCash")));
  // Owned before the equipped entry is shown, so a knife in "EW" shows as owned.
  store.SetInt("Knife", 1);
  int equipped = store.GetInt("EW");
  if (FindCatalogueEntry(equipped)) {
    OnWeaponClick(equipped);
    CheckLockWeaponStatus();
    OnWeaponClick(equipped);
  } else {
    LogLine("InventoryHandler: stored EW " + std::to_string(equipped) +
            " is not a weapon number 0 to 12; no entry shown");
  }
  // The opening plays from its start on every opening; its events hide the lock icons of
  // owned weapons and switch the animation off again.
  if (auto* anim = GetComponent<Animator>()) {
    anim->SetEnabled(true);
    if (!anim->defaultState.empty()) anim->Play(anim->defaultState);
  }
}

void InventoryHandler::OnDisable() {
  SetActive(dialog, false);
  // Also settles a count-down still under way.
  if (Text* t = currentCash.get()) t->SetText(std::to_string(GetEngine().Store().GetInt("currentCash")));
}

Entity* InventoryHandler::At(const std::vector<Ref<Entity>>& list, int i, const char* field) const {
  if (i < 0 || i >= static_cast<int>(list.size())) {
    LogLine(std::string("InventoryHandler: ") + field + " has no element " + std::to_string(i) + " (it has " +
            std::to_string(list.size()) + "); step skipped");
    return nullptr;
  }
  return list[static_cast<size_t>(i)].get();
}

bool InventoryHandler::IntAt(const std::vector<int>& list, int i, const char* field, int& out) const {
  if (i < 0 || i >= static_cast<int>(list.size())) {
    LogLine(std::string("InventoryHandler: ") + field + " has no element " + std::to_string(i) + " (it has " +
            std::to_string(list.size()) + "); step skipped");
    return false;
  }
  out = list[static_cast<size_t>(i)];
  return true;
}

void InventoryHandler::SetActive(const Ref<Entity>& e, bool on) const {
  if (Entity* p = e.get()) p->SetActive(on);
}

void InventoryHandler::SetLabel(const Ref<Entity>& button, const std::string& text) const {
  if (Entity* b = button.get())
    if (Text* t = b->GetComponentInChildren<Text>(true)) t->SetText(text);
}

bool InventoryHandler::IsOwned(int weaponNumber) const { return IsWeaponOwned(GetEngine().Store(), weaponNumber); }

void InventoryHandler::OnWeaponClick(int clickID) {
  auto entry = FindCatalogueEntry(clickID);
  if (!entry) {
    LogLine("InventoryHandler: OnWeaponClick(" + std::to_string(clickID) + ") is not a weapon number 0 to 12; skipped");
    return;
  }
  SettingsStore& store = GetEngine().Store();
  SetActive(dialog, false);
  selectedWeaponID = clickID;
  // Browsing takes an owned weapon into the next level; a weapon on sale is only shown.
  if (IsWeaponOwned(store, clickID))
    if (UserStatsHolder* h = UserStatsHolder::Instance.Get(GetEngine())) h->WeaponEquipedlID = clickID;

  for (int i = 0; i < static_cast<int>(weaponModels.size()); ++i)
    if (i != clickID) SetActive(weaponModels[static_cast<size_t>(i)], false);
  for (auto& a : audio) SetActive(a, false);
  if (Entity* model = At(weaponModels, clickID, "weaponModels")) model->SetActive(true);
  if (clickID < static_cast<int>(audio.size())) SetActive(audio[static_cast<size_t>(clickID)], true);

  if (clickID == kGrenadePack) {
    SetActive(fireRateHolder, false);
    SetActive(accuracyHolder, false);
    SetActive(clipSizeHolder, false);
    SetActive(grenadeTag, true);
  } else {
    StartFill(0, damageBar, damage, "damage", clickID);
    StartFill(1, clipSizeBar, capacity, "capacity", clickID);
    StartFill(2, accuracyBar, accuacy, "accuacy", clickID);
    StartFill(3, fireRateBar, firerate, "firerate", clickID);
    if (clickID < static_cast<int>(gunName.size())) {
      if (Text* t = name.get()) t->SetText(gunName[static_cast<size_t>(clickID)]);
    } else {
      LogLine("InventoryHandler: gunName has no element " + std::to_string(clickID) + "; name not set");
    }
    SetActive(fireRateHolder, true);
    SetActive(accuracyHolder, true);
    SetActive(clipSizeHolder, true);
    SetActive(grenadeTag, false);
  }

  if (clickID == kGrenadePack) {
    if (Text* t = grenadeCounter.get()) t->SetText(std::to_string(store.GetInt("GrenadeCounter")));
    SetActive(btnBuy, true);
    SetActive(selectBtnTM, false);
  } else {
    SetLabel(selectBtnTM, clickID == store.GetInt("EW") ? "EQUIPED" : "SELECT");
    SetActive(selectBtnTM, true);
    if (!entry->ownershipKey.empty()) {
      bool owned = IsOwned(clickID);
      SetActive(btnBuy, !owned);
      SetActive(selectBtnTM, owned);
    } else {
      SetActive(btnBuy, false);
    }
  }

  int price = 0;
  if (IntAt(weaponsAmount, clickID, "weaponsAmount", price)) SetLabel(btnBuy, std::to_string(price));
}

void InventoryHandler::BtnBuy() {
  SettingsStore& store = GetEngine().Store();
  if (store.GetInt("GunUnlocked") == 2) {
    store.SetInt("GunUnlocked", 3);
    if (Entity* a = At(arrows, 1, "arrows")) a->SetActive(false);
    if (Entity* a = At(arrows, 2, "arrows")) a->SetActive(true);
    LogLine("Buy" + std::to_string(store.GetInt("GunUnlocked")));
  }
  if (MMSoundHandler* sound = MMSoundHandler::Instance.Get(GetEngine())) sound->TriggerClickSoundEffect(kMenuClickBuy);

  const int id = selectedWeaponID;
  int price = 0;
  if (!IntAt(weaponsAmount, id, "weaponsAmount", price)) return;
  // Charging a negative price would pay the player.
  if (price < 0) {
    LogLine("InventoryHandler: weaponsAmount[" + std::to_string(id) + "] is " + std::to_string(price) +
            ", below 0; nothing bought");
    return;
  }
  int cash = store.GetInt("currentCash");
  LogLine(std::to_string(cash) + " Curreny Amount ");
  LogLine(std::to_string(price) + "  req Amount ");
  // The buy button is hidden for these; a press that reaches here anyway must not take cash.
  if (!FindCatalogueEntry(id) || IsOwned(id)) {
    LogLine("InventoryHandler: weapon " + std::to_string(id) + " is owned or not for sale; nothing bought");
    return;
  }
  if (cash < price) {
    SetActive(dialog, true);
    return;
  }
  AddCash(store, -static_cast<long long>(price), "InventoryHandler");
  StartSequence(ReductCash(price, kCashStep));

  if (id == kGrenadePack) {
    AddToCounter(store, "GrenadeCounter", kGrenadesPerPack, kStockRange, "InventoryHandler");
    StartSequence(AddGrenade(kGrenadesPerPack, 1));
  } else {
    store.SetInt(FindCatalogueEntry(id)->ownershipKey, 1);
    CheckLockWeaponStatus();
    DisableLockIcons();  // the tile bought shows unlocked at once
  }
}

void InventoryHandler::SelectEquipedWeapon() {
  SettingsStore& store = GetEngine().Store();
  if (store.GetInt("GunUnlocked") == 3) {
    if (Entity* a = At(arrows, 2, "arrows")) a->SetActive(false);
    SetActive(invPanel, false);
    // A grid inside the panel goes with it; switching it off itself would leave the armoury
    // without its weapons at the next opening.
    if (!IsInside(inventory.get(), invPanel.get())) SetActive(inventory, false);
    if (modeSelection) {
      SetActive(modeSelection, true);
    } else if (const MainMenuScreen* menu = GetEngine().Find<MainMenuScreen>()) {
      if (Entity* panel = menu->ModeSelectionPanel()) panel->SetActive(true);
    }
    store.SetInt("GunUnlocked", 4);
    LogLine("Equip" + std::to_string(store.GetInt("GunUnlocked")));
  }
  // The select button is hidden for these; equipping one would start a level without it.
  if (!IsOwned(selectedWeaponID)) {
    LogLine("InventoryHandler: weapon " + std::to_string(selectedWeaponID) + " is not owned; not equipped");
    return;
  }
  store.SetInt("EW", selectedWeaponID);
  RememberGun(store, selectedWeaponID);  // given back when the player leaves the melee mode
  OnWeaponClick(selectedWeaponID);
}

void InventoryHandler::CheckLockWeaponStatus() {
  if (selectedWeaponID == kGrenadePack) return;
  SetActive(btnBuy, false);
  SetLabel(selectBtnTM, "SELECT");
  SetActive(selectBtnTM, true);
}

void InventoryHandler::DisableLockIcons() {
  SettingsStore& store = GetEngine().Store();
  for (const LockIcon& icon : kLockIcons)
    if (store.GetInt(icon.key) != 0)
      if (Entity* e = At(weaponsLockIcon, icon.element, "weaponsLockIcon")) e->SetActive(false);
}

void InventoryHandler::AddGrenade_() { StartSequence(AddGrenade(kGrenadesPerPack, 1)); }

void InventoryHandler::Deavting() { GetEntity()->SetActive(false); }

void InventoryHandler::SetAnimatorFalse() {
  if (auto* anim = GetComponent<Animator>()) anim->SetEnabled(false);
}

Sequence InventoryHandler::ReductCash(int amount, int multiplier) { return CountLabel(currentCash, amount, -multiplier); }

Sequence InventoryHandler::AddGrenade(int amount, int multiplier) { return CountLabel(grenadeCounter, amount, multiplier); }

Sequence InventoryHandler::CountLabel(Ref<Text> label, int amount, int step) {
  const int size = step < 0 ? -step : step;
  if (size == 0) co_return;
  int total = 0;
  while (total < amount) {
    co_await Wait(0.05);  // game time
    // The last step takes only what is left, so the figure ends on the stored value.
    int change = std::min(size, amount - total);
    Text* t = label.get();
    if (!t) co_return;
    auto shown = ParseLabelInt(t->GetText());
    if (!shown) {
      LogLine("InventoryHandler: label \"" + t->GetText() + "\" is not a number; count stopped");
      co_return;
    }
    t->SetText(std::to_string(*shown + (step < 0 ? -change : change)));
    total += change;
  }
}

void InventoryHandler::StartFill(int slot, const Ref<Image>& bar, const std::vector<int>& stats, const char* field,
                                 int clickID) {
  int stat = 0;
  if (!IntAt(stats, clickID, field, stat)) return;
  // A new entry's fill replaces the one still climbing on the same bar.
  if (fills_[slot]) StopSequence(fills_[slot]);
  fills_[slot] = StartSequence(FillBar(bar, static_cast<float>(stat) / 100.0f));
}

Sequence InventoryHandler::FillBar(Ref<Image> img, float amount) {
  // A bar cannot show more than full; a target above 1 would never be reached.
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (Image* i = img.get()) i->SetFillAmount(0);
  while (true) {
    Image* i = img.get();
    if (!i || i->fillAmount >= amount) co_return;
    co_await WaitRealtime(0.05);  // real time: runs on a paused game
    if (Image* j = img.get()) j->SetFillAmount(j->fillAmount + 0.05f);
  }
}

void InventoryHandler::Reflect(ClassBuilder<InventoryHandler>& c) {
  c.Field("weaponModels", &InventoryHandler::weaponModels);
  c.Field("audio", &InventoryHandler::audio);
  c.Field("weaponsAmount", &InventoryHandler::weaponsAmount);
  c.Field("damage", &InventoryHandler::damage);
  c.Field("capacity", &InventoryHandler::capacity);
  c.Field("accuacy", &InventoryHandler::accuacy);
  c.Field("firerate", &InventoryHandler::firerate);
  c.Field("gunName", &InventoryHandler::gunName);
  c.Field("damageBar", &InventoryHandler::damageBar);
  c.Field("clipSizeBar", &InventoryHandler::clipSizeBar);
  c.Field("accuracyBar", &InventoryHandler::accuracyBar);
  c.Field("fireRateBar", &InventoryHandler::fireRateBar);
  c.Field("damageHolder", &InventoryHandler::damageHolder);
  c.Field("clipSizeHolder", &InventoryHandler::clipSizeHolder);
  c.Field("accuracyHolder", &InventoryHandler::accuracyHolder);
  c.Field("fireRateHolder", &InventoryHandler::fireRateHolder);
  c.Field("grenadeTag", &InventoryHandler::grenadeTag);
  c.Field("name", &InventoryHandler::name);
  c.Field("grenadeCounter", &InventoryHandler::grenadeCounter);
  c.Field("currentCash", &InventoryHandler::currentCash);
  c.Field("btnBuy", &InventoryHandler::btnBuy);
  c.Field("selectBtnTM", &InventoryHandler::selectBtnTM);
  c.Field("dialog", &InventoryHandler::dialog);
  c.Field("arrows", &InventoryHandler::arrows);
  c.Field("invPanel", &InventoryHandler::invPanel);
  c.Field("inventory", &InventoryHandler::inventory);
  c.Field("modeSelection", &InventoryHandler::modeSelection);
  c.Field("weaponsLockIcon", &InventoryHandler::weaponsLockIcon);
  c.State("selectedWeaponID", &InventoryHandler::selectedWeaponID);
  c.Op("OnWeaponClick", &InventoryHandler::OnWeaponClick);
  c.Op("BtnBuy", &InventoryHandler::BtnBuy);
  c.Op("SelectEquipedWeapon", &InventoryHandler::SelectEquipedWeapon);
  c.Op("CheckLockWeaponStatus", &InventoryHandler::CheckLockWeaponStatus);
  c.Op("DisableLockIcons", &InventoryHandler::DisableLockIcons);
  c.Op("AddGrenade_", &InventoryHandler::AddGrenade_);
  c.Op("Deavting", &InventoryHandler::Deavting);
  c.Op("SetAnimatorFalse", &InventoryHandler::SetAnimatorFalse);
}

}  // namespace outpost
