#include "game/armoury/InventoryManager.h"

#include "game/core/UserStatsHolder.h"
#include "game/core/WeaponOwnership.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace outpost {

namespace {
constexpr Color kChosen{1, 0, 0, 1};
constexpr Color kOther{0, 1, 0, 1};

void Tint(const Ref<Entity>& slot, Color c) {
  if (Entity* e = slot.get())
    if (Image* img = e->GetComponent<Image>()) img->color = c;
}
}  // namespace

void InventoryManager::OnCreate() {
  for (auto& ref : weaponButtons) {
    Button* b = ref.get();
    if (!b) continue;
    Ref<Entity> button(b->GetEntity());
    Ref<InventoryManager> me(this);  // the button may outlive the screen
    b->AddListener([me, button] {
      if (me && button) me->BtnEquipWeapon(button.get());
    });
  }
}

void InventoryManager::OnEnable() {
  const SettingsStore& store = GetEngine().Store();
  for (auto& ref : weaponButtons)
    if (Button* b = ref.get())
      if (Text* label = b->GetEntity()->GetComponentInChildren<Text>(true))
        b->interactable = IsWeaponNameOwned(store, label->GetText());
}

void InventoryManager::KeepOwnedLoadout(Engine& engine) {
  SettingsStore& store = engine.Store();
  std::string one = store.GetString("weaponOne");
  std::string two = store.GetString("weaponTwo");
  auto keepOwned = [&store](std::string& slot, const std::string& other, const char* key) {
    if (IsWeaponNameOwned(store, slot)) return;
    for (const CatalogueEntry& e : kWeaponCatalogue) {
      if (e.levelName.empty() || e.levelName == other || !IsWeaponOwned(store, e.number)) continue;
      LogLine(std::string("InventoryManager: ") + key + " \"" + slot + "\" is not an owned weapon; it becomes \"" +
              std::string(e.levelName) + "\"");
      slot = std::string(e.levelName);
      store.SetString(key, slot);
      return;
    }
  };
  keepOwned(one, two, "weaponOne");
  keepOwned(two, one, "weaponTwo");
  if (UserStatsHolder* h = UserStatsHolder::Instance.Get(engine)) {
    h->selectedWeaponOneName = one;
    h->selectedWeaponTwoName = two;
  }
}

void InventoryManager::OnStart() {
  KeepOwnedLoadout(GetEngine());
  SettingsStore& store = GetEngine().Store();
  if (Text* t = eqiupWeaponOneText.get()) t->SetText(store.GetString("weaponOne"));
  if (Text* t = eqiupWeaponTwoText.get()) t->SetText(store.GetString("weaponTwo"));
  if (UserStatsHolder::Instance.IsLive(GetEngine())) {
    if (Text* t = eqiupWeaponOneText.get()) UserStatsHolder::Instance.Get(GetEngine())->selectedWeaponOneName = t->GetText();
    if (Text* t = eqiupWeaponTwoText.get()) UserStatsHolder::Instance.Get(GetEngine())->selectedWeaponTwoName = t->GetText();
  }
}

void InventoryManager::SelectedWeaponSlot(int slotID) {
  selectedSlotID = slotID;
  if (slotID == 1) {
    Tint(weapon1Slot, kChosen);
    Tint(weapon2Slot, kOther);
  } else if (slotID == 2) {
    Tint(weapon2Slot, kChosen);
    Tint(weapon1Slot, kOther);
  }
}

void InventoryManager::BtnEquipWeapon(Entity* btn) {
  Text* label = btn ? btn->GetComponentInChildren<Text>(true) : nullptr;
  Text* one = eqiupWeaponOneText.get();
  Text* two = eqiupWeaponTwoText.get();
  if (!label || !one || !two) {
    LogLine(std::string("InventoryManager: BtnEquipWeapon needs ") +
            (!label ? "a button with a label" : "both slot texts (eqiupWeaponOneText, eqiupWeaponTwoText)") +
            "; skipped");
    return;
  }
  const std::string weapon = label->GetText();
  // The button is locked for these; a press that reaches here anyway puts nothing in a slot.
  if (!IsWeaponNameOwned(GetEngine().Store(), weapon)) {
    LogLine("InventoryManager: \"" + weapon + "\" is not an owned weapon; the slots stay as they are");
  } else if (selectedSlotID == 1 && two->GetText() != weapon) {
    one->SetText(weapon);
  } else if (selectedSlotID == 2 && one->GetText() != weapon) {
    two->SetText(weapon);
  }
  Save();
}

void InventoryManager::Save() {
  SettingsStore& store = GetEngine().Store();
  const std::string one = eqiupWeaponOneText->GetText();
  const std::string two = eqiupWeaponTwoText->GetText();
  store.SetString("weaponOne", one);
  store.SetString("weaponTwo", two);
  if (UserStatsHolder::Instance.IsLive(GetEngine())) {
    UserStatsHolder::Instance.Get(GetEngine())->selectedWeaponOneName = one;
    UserStatsHolder::Instance.Get(GetEngine())->selectedWeaponTwoName = two;
  }
}

void InventoryManager::Reflect(ClassBuilder<InventoryManager>& c) {
  c.Field("eqiupWeaponOneText", &InventoryManager::eqiupWeaponOneText);
  c.Field("eqiupWeaponTwoText", &InventoryManager::eqiupWeaponTwoText);
  c.Field("weapon1Slot", &InventoryManager::weapon1Slot);
  c.Field("weapon2Slot", &InventoryManager::weapon2Slot);
  c.Field("weaponButtons", &InventoryManager::weaponButtons);
  c.State("selectedSlotID", &InventoryManager::selectedSlotID);
  c.Op("SelectedWeaponSlot", &InventoryManager::SelectedWeaponSlot);
  c.Op("BtnEquipWeapon", &InventoryManager::BtnEquipWeapon);
}

}  // namespace outpost
