/*
 * Runs the character screen around one index, WeaponID, which picks the record, the model and the
 * selection marker. Browsing and clicking move the index, swap the models and end in UpdateWeapon,
 * which redraws the panel from the stored price. Buying takes the cash and stores a price of 0,
 * and that 0 is what UpdateWeapon and Equip later read as ownership. Current guards the record
 * lookup, so a scene with too few records logs and skips the step.
 */
#include "game/armoury/PlayerSelcetion.h"

#include "game/core/Cash.h"
#include "game/core/MainMenuScreen.h"
#include "game/core/UserStatsHolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace outpost {

namespace {
void Show(const Ref<Entity>& e, bool on) {
  if (Entity* p = e.get()) p->SetActive(on);
}
void Say(const Ref<Text>& t, const std::string& s) {
  if (Text* p = t.get()) p->SetText(s);
}
}  // namespace

// The cached weaponPrice is passed as the fallback, so with no stored key the result is the price
// already in the record. Once a purchase has stored 0, the configured price is overwritten in
// memory too.
int PlayerSelcetion::Weapons::Price(const SettingsStore& store) {
  weaponPrice = store.GetInt(PriceKey(), weaponPrice);
  return weaponPrice;
}

void PlayerSelcetion::Weapons::SetPrice(SettingsStore& store, int value) {
  weaponPrice = value;
  store.SetInt(PriceKey(), value);
}

void PlayerSelcetion::Weapons::Reflect(RecordBuilder<Weapons>& r) {
  r.Field("weaponID", &Weapons::weaponID);
  r.Field("weaponName", &Weapons::weaponName);
  r.Field("weaponPrice", &Weapons::weaponPrice);
  r.Field("weaponLevel", &Weapons::weaponLevel);
}

// The first live screen keeps the instance slot; a second one created beside it does not take
// over.
void PlayerSelcetion::OnCreate() {
  if (!instance.IsLive(GetEngine())) instance.Set(this);
}

// Shows the starting model but hides no others, so the rest must start hidden in the scene.
void PlayerSelcetion::OnStart() {
  UpdateWeapon();
  SetModel(WeaponID, true);
}

// The pointer leads into _Weapons, so it must not be kept across a change to that vector. WeaponID
// can be out of range because it is a scene field and because the arrows wrap by kCharacters, not
// by the list's size.
PlayerSelcetion::Weapons* PlayerSelcetion::Current() {
  if (WeaponID < 0 || WeaponID >= static_cast<int>(_Weapons.size())) {
    LogLine("PlayerSelcetion: _Weapons has no character " + std::to_string(WeaponID) + " (it has " +
            std::to_string(_Weapons.size()) + "); step skipped");
    return nullptr;
  }
  return &_Weapons[static_cast<size_t>(WeaponID)];
}

void PlayerSelcetion::SetModel(int i, bool on) {
  if (i >= 0 && i < static_cast<int>(Model.size()))
    Show(Model[static_cast<size_t>(i)], on);
  else
    LogLine("PlayerSelcetion: Model has no element " + std::to_string(i) + "; not shown");
}

// Hides the whole list before showing one, so the result does not depend on which model was
// visible before.
void PlayerSelcetion::ShowOnly(int i) {
  for (auto& m : Model) Show(m, false);
  SetModel(i, true);
}

// Writes only to the widgets, apart from the price cache that Price refreshes, so it can be called
// again at any time.
void PlayerSelcetion::UpdateWeapon() {
  Weapons* w = Current();
  if (!w) return;
  SettingsStore& store = GetEngine().Store();
  Say(WeaponName, w->weaponName);
  int price = w->Price(store);
  Say(WeaponPrice, std::to_string(price));
  // Bounded by both the slider list and the four ratings. A record with fewer ratings sets the
  // remaining sliders to 0, so they don't keep the previous character's values: ratings {3, 5}
  // give 3, 5, 0, 0.
  for (size_t i = 0; i < WeaponLevels_Slider.size() && i < 4; ++i)
    if (Slider* s = WeaponLevels_Slider[i].get())
      s->SetValueWithoutNotify(i < w->weaponLevel.size() ? static_cast<float>(w->weaponLevel[i]) : 0.0f);
  // Only exactly 0 counts as owned; a negative stored price still shows the buy button, and
  // BuyWeapon then refuses it.
  const bool owned = price == 0;
  if (!owned) {
    Show(weaponObject, true);
    Show(BuyButton, true);
    Show(EquipeButton, false);
    Say(equipedText, "");
    Show(PlayButton, false);
  } else {
    // Blanks the "0" that was written above, before the price was known to mean owned.
    Say(WeaponPrice, "");
    Show(weaponObject, false);
    Show(BuyButton, false);
    Show(EquipeButton, true);
    Show(PlayButton, true);
  }
}

void PlayerSelcetion::NextPlayer() {
  // Wraps from 4 to 0; every other index just goes up by one.
  WeaponID = WeaponID == kCharacters - 1 ? 0 : WeaponID + 1;
  ShowOnly(WeaponID);
  UpdateWeapon();
}

void PlayerSelcetion::PreviousPlayer() {
  // The mirror of NextPlayer: 0 goes to 4, and 3 goes to 2.
  WeaponID = WeaponID == 0 ? kCharacters - 1 : WeaponID - 1;
  ShowOnly(WeaponID);
  UpdateWeapon();
}

void PlayerSelcetion::WeaponClick(int number) {
  if (number < 0 || number >= static_cast<int>(_Weapons.size())) {
    LogLine("PlayerSelcetion: WeaponClick(" + std::to_string(number) + ") names no character (there are " +
            std::to_string(_Weapons.size()) + "); skipped");
    return;
  }
  // The old model and marker are hidden before the new ones are shown. In the other order,
  // clicking the character already on show would leave it hidden.
  SetModel(WeaponID, false);
  if (WeaponID >= 0 && WeaponID < static_cast<int>(isSelected.size())) Show(isSelected[static_cast<size_t>(WeaponID)], false);
  SetModel(number, true);
  if (number < static_cast<int>(isSelected.size())) Show(isSelected[static_cast<size_t>(number)], true);
  WeaponID = number;
  UpdateWeapon();
}

// The checks come before any change, so a refused purchase leaves both cash and price as they
// were. With 700 cash and a price of 500, the balance becomes 200 and the stored price 0.
void PlayerSelcetion::BuyWeapon() {
  Weapons* w = Current();
  if (!w) return;
  SettingsStore& store = GetEngine().Store();
  int cash = store.GetInt("currentCash");
  int price = w->Price(store);
  // A stored price below 0 (a damaged or edited save) would pay the player for buying.
  if (price < 0) {
    LogLine("PlayerSelcetion: " + w->PriceKey() + " is " + std::to_string(price) + ", below 0; character " +
            std::to_string(WeaponID) + " not bought");
    return;
  }
  if (cash < price) {
    // Stops the running message first. Otherwise a second press at 1.5 s would have its text
    // cleared at 2 s by the first sequence, after only half a second.
    if (message_) StopSequence(message_);
    message_ = StartSequence(NotEnoughCoin());
    UpdateWeapon();
    return;
  }
  // Widened before the negation, to match a delta that is not limited to int.
  AddCash(store, -static_cast<long long>(price), "PlayerSelcetion");
  Text* shown = cashText.get();
  if (!cashText)
    if (const MainMenuScreen* menu = GetEngine().Find<MainMenuScreen>()) shown = menu->CashLabel();
  // Reads the balance back from the store, so the label shows what AddCash left there and not a
  // figure worked out here.
  if (shown) shown->SetText(std::to_string(store.GetInt("currentCash")));
  // This is the step that records ownership. It must come before UpdateWeapon, which rereads the
  // price to choose between the buy and equip buttons.
  w->SetPrice(store, 0);
  Show(EquipeButton, true);
  UpdateWeapon();
}

Sequence PlayerSelcetion::NotEnoughCoin() {
  Say(messageText, "Not enough coins!");
  co_await Wait(2.0);  // game time
  Say(messageText, "");
}

void PlayerSelcetion::Equip() {
  Weapons* w = Current();
  if (!w) return;
  // The equip button is hidden for these; a level would show a character never bought.
  if (w->Price(GetEngine().Store()) != 0) {
    LogLine("PlayerSelcetion: character " + std::to_string(WeaponID) + " is not owned; not equipped");
    return;
  }
  GetEngine().Store().SetInt("Equiped", WeaponID);
  // Points at one of two existing lists without copying: this screen's own markers, or the menu's
  // when none are set here.
  const std::vector<Ref<Entity>>* markers = &isSelectedMode;
  if (markers->empty())
    if (const MainMenuScreen* menu = GetEngine().Find<MainMenuScreen>()) markers = &menu->ModeMarkers();
  for (const Ref<Entity>& m : *markers)
    if (m) m->SetActive(false);
  // Equipping also resets the mode choice: marker 0 is lit, and modeID becomes 0 if the stats
  // holder is live, so the two agree.
  if (!markers->empty() && (*markers)[0]) (*markers)[0]->SetActive(true);
  if (UserStatsHolder::Instance.IsLive(GetEngine())) UserStatsHolder::Instance.Get(GetEngine())->modeID = 0;
}

// Lookups by name, such as those in MenuHooks, use these strings, so renaming one breaks its
// callers without a compile error.
void PlayerSelcetion::Reflect(ClassBuilder<PlayerSelcetion>& c) {
  c.Field("_Weapons", &PlayerSelcetion::_Weapons);
  c.Field("Model", &PlayerSelcetion::Model);
  c.Field("isSelected", &PlayerSelcetion::isSelected);
  c.Field("WeaponLevels_Slider", &PlayerSelcetion::WeaponLevels_Slider);
  c.Field("WeaponName", &PlayerSelcetion::WeaponName);
  c.Field("WeaponPrice", &PlayerSelcetion::WeaponPrice);
  c.Field("equipedText", &PlayerSelcetion::equipedText);
  c.Field("messageText", &PlayerSelcetion::messageText);
  c.Field("BuyButton", &PlayerSelcetion::BuyButton);
  c.Field("EquipeButton", &PlayerSelcetion::EquipeButton);
  c.Field("PlayButton", &PlayerSelcetion::PlayButton);
  c.Field("weaponObject", &PlayerSelcetion::weaponObject);
  c.Field("cashText", &PlayerSelcetion::cashText);
  c.Field("isSelectedMode", &PlayerSelcetion::isSelectedMode);
  c.Field("WeaponID", &PlayerSelcetion::WeaponID);
  c.Op("NextPlayer", &PlayerSelcetion::NextPlayer);
  c.Op("PreviousPlayer", &PlayerSelcetion::PreviousPlayer);
  c.Op("WeaponClick", &PlayerSelcetion::WeaponClick);
  c.Op("BuyWeapon", &PlayerSelcetion::BuyWeapon);
  c.Op("Equip", &PlayerSelcetion::Equip);
  c.Op("UpdateWeapon", &PlayerSelcetion::UpdateWeapon);
  c.Op("NotEnoughCoin", &PlayerSelcetion::NotEnoughCoin);
}

}  // namespace outpost
