/*
 * Keeps two weapon names in step across the slot fields, the settings store, the selection holder
 * and the labels. OnStart replaces unowned stored names, then loads the result into slotOne_ and
 * slotTwo_. A slot press only records which slot is chosen; a later weapon press changes that
 * slot's field, redraws both labels and saves both names. OnStart must therefore run before the
 * first weapon press, or Save would write slots that were never loaded.
 */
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

// A slot with no entity or no Image is skipped, so a partly wired screen still works.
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
    // Both references are tested at press time, so a press after either object is gone does
    // nothing.
    b->AddListener([me, button] {
      if (me && button) me->BtnEquipWeapon(button.get());
    });
  }
}

// Looks the button up by position, then falls back to its label: with three buttons and two names,
// the third is named by its label. A null or unlabelled button that has no name gives an empty
// string.
std::string InventoryManager::WeaponOf(Entity* button) const {
  for (size_t i = 0; i < weaponButtons.size(); ++i)
    if (weaponButtons[i] && weaponButtons[i]->GetEntity() == button) {
      if (i < weaponNames.size()) return weaponNames[i];
      break;
    }
  Text* label = button ? button->GetComponentInChildren<Text>(true) : nullptr;
  return label ? label->GetText() : std::string();
}

void InventoryManager::ShowSlots() {
  if (Text* t = eqiupWeaponOneText.get()) t->SetText(WeaponDisplayName(slotOne_));
  if (Text* t = eqiupWeaponTwoText.get()) t->SetText(WeaponDisplayName(slotTwo_));
}

void InventoryManager::OnEnable() {
  const SettingsStore& store = GetEngine().Store();
  for (size_t i = 0; i < weaponButtons.size(); ++i)
    if (Button* b = weaponButtons[i].get()) {
      // Read before the label is rewritten below.
      const std::string weapon = WeaponOf(b->GetEntity());
      b->interactable = IsWeaponNameOwned(store, weapon);
      // A button named by weaponNames reads the weapon's display name.
      if (i < weaponNames.size())
        if (Text* label = b->GetEntity()->GetComponentInChildren<Text>(true)) label->SetText(WeaponDisplayName(weapon));
    }
}

void InventoryManager::KeepOwnedLoadout(Engine& engine) {
  SettingsStore& store = engine.Store();
  std::string one = store.GetString("weaponOne");
  std::string two = store.GetString("weaponTwo");
  auto keepOwned = [&store](std::string& slot, const std::string& other, const char* key) {
    if (IsWeaponNameOwned(store, slot)) return;
    for (const CatalogueEntry& e : kWeaponCatalogue) {
      // Skips entries with no level name, the weapon in the other slot and weapons not owned. If
      // no entry passes, the slot and its stored value stay as they were.
      if (e.levelName.empty() || e.levelName == other || !IsWeaponOwned(store, e.number)) continue;
      LogLine(std::string("InventoryManager: ") + key + " \"" + slot + "\" is not an owned weapon; it becomes \"" +
              std::string(e.levelName) + "\"");
      slot = std::string(e.levelName);
      store.SetString(key, slot);
      return;
    }
  };
  // Slot one is settled first, so slot two is checked against its final name and a replacement
  // cannot repeat it.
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
  // Read only now, because the call above may have stored replacements.
  slotOne_ = store.GetString("weaponOne");
  slotTwo_ = store.GetString("weaponTwo");
  ShowSlots();
  if (UserStatsHolder::Instance.IsLive(GetEngine())) {
    UserStatsHolder::Instance.Get(GetEngine())->selectedWeaponOneName = slotOne_;
    UserStatsHolder::Instance.Get(GetEngine())->selectedWeaponTwoName = slotTwo_;
  }
}

void InventoryManager::SelectedWeaponSlot(int slotID) {
  // A number other than 1 or 2 is still recorded, but the tints stay and later weapon presses
  // change neither slot.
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
  const std::string weapon = WeaponOf(btn);
  if (weapon.empty() || !eqiupWeaponOneText || !eqiupWeaponTwoText) {
    LogLine(std::string("InventoryManager: BtnEquipWeapon needs ") +
            (weapon.empty() ? "a button with a weapon name or a label"
                            : "both slot texts (eqiupWeaponOneText, eqiupWeaponTwoText)") +
            "; skipped");
    return;
  }
  // The button is locked for these; a press that reaches here anyway puts nothing in a slot.
  if (!IsWeaponNameOwned(GetEngine().Store(), weapon)) {
    LogLine("InventoryManager: \"" + weapon + "\" is not an owned weapon; the slots stay as they are");
  } else if (selectedSlotID == 1 && slotTwo_ != weapon) {
    slotOne_ = weapon;
  } else if (selectedSlotID == 2 && slotOne_ != weapon) {
    slotTwo_ = weapon;
  }
  ShowSlots();
  Save();
}

void InventoryManager::Save() {
  SettingsStore& store = GetEngine().Store();
  const std::string one = slotOne_;
  const std::string two = slotTwo_;
  store.SetString("weaponOne", one);
  store.SetString("weaponTwo", two);
  // The holder's copies are updated only while it is live; the store gets the names either way.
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
  c.Field("weaponNames", &InventoryManager::weaponNames);
  c.State("selectedSlotID", &InventoryManager::selectedSlotID);
  c.Op("SelectedWeaponSlot", &InventoryManager::SelectedWeaponSlot);
  c.Op("BtnEquipWeapon", &InventoryManager::BtnEquipWeapon);
}

}  // namespace outpost
