/*
 * Works the loadout and character screens through their buttons and checks labels, visible
 * objects, stored values and the selection handed on to a level. Both fixtures load the armoury
 * scene on a fresh engine, so what a test writes to the store before a screen opens is what that
 * screen starts from. A press then travels from the button to the screen's component, which
 * updates the store and the labels, and in the loadout also the selection holder. One test builds
 * a loadout screen by hand on a bare engine. Where a button is locked or hidden, tests call the
 * component directly to check its own refusal.
 */
#include "tests/game/armoury/ArmouryFixture.h"
#include "game/armoury/InventoryManager.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/ui/Slider.h"

namespace outpost::test {
namespace {

// Stops at the loaded menu with the loadout still closed, so a test can store owned weapons and
// slots before Open() makes the screen read them.
class Loadout : public ArmouryScene {
 protected:
  void SetUp() override {
    ArmouryScene::SetUp();
    Load();
  }
  // Opens the loadout screen from the shop; it reads the stored slots when first active.
  void Open() {
    ASSERT_TRUE(Click(kShop + "/OpenLoadout"));
    Frame();
  }
  // The text object is named differently in each slot, so the number picks both the slot and its
  // label. Only 1 and 2 are slots.
  std::string Slot(int n) {
    return Label(kLoadout + "/SelectedWeaponSlot(" + std::to_string(n) + ")/" +
                 (n == 1 ? "eqiupWeaponOneText" : "eqiupWeaponTwoText"));
  }
  // Returns whether the button took the press, so a locked weapon gives false without failing the
  // test.
  bool Weapon(const std::string& name) { return Click(kLoadout + "/BtnEquipWeapon(" + name + ")"); }
  Color SlotTint(int n) {
    return At(kLoadout + "/SelectedWeaponSlot(" + std::to_string(n) + ")")->GetComponent<Image>()->color;
  }
  UserStatsHolder& selection() { return *UserStatsHolder::Instance.Last(*engine); }
};

// The first run's slot two holds the shotgun, which the first run does not own: the screen
// gives that slot the first owned weapon the other slot does not hold, the MP5's rifle.
TEST_F(Loadout, FirstRunShowsTheStartingSlotsWithOwnedWeaponsOnly) {
  Open();
  EXPECT_EQ(Slot(1), "PISTOL");
  EXPECT_EQ(Slot(2), "ASSAULT RIFLE");
  // The replacement is written back to the store as well as shown, and the holder below gets the
  // same stored names rather than the labels.
  EXPECT_EQ(Store().GetString("weaponTwo"), "4AssaultRifle");
  EXPECT_EQ(selection().selectedWeaponOneName, "2Pistol");
  EXPECT_EQ(selection().selectedWeaponTwoName, "4AssaultRifle");
  EXPECT_TRUE(Logged("InventoryManager: weaponTwo \"3Shotgun\" is not an owned weapon"));
  // The slots and the weapon buttons name weapons as a player reads them.
  EXPECT_EQ(Label(kLoadout + "/BtnEquipWeapon(11GrenadeLauncherGun123)/label"), "GRENADE LAUNCHER");
  EXPECT_EQ(Label(kLoadout + "/BtnEquipWeapon(8AssaultSniper)/label"), "SNIPER RIFLE");
}

TEST_F(Loadout, ChosenSlotTakesThePressedWeaponAndIsStoredAtOnce) {
  // The flags must be set before Open(): the weapon buttons are locked or opened from them when
  // the screen becomes active.
  Store().SetInt("isGatling", 1);
  Store().SetInt("9Kriss_Vector", 1);
  Open();
  ASSERT_TRUE(Click(kLoadout + "/SelectedWeaponSlot(2)"));
  // Only the green channel is compared: red has 0 there, while the untinted slot has 1.
  EXPECT_EQ(SlotTint(2).g, 0.0f) << "the chosen slot is red";
  EXPECT_EQ(SlotTint(1).g, 1.0f);
  ASSERT_TRUE(Weapon("7GatlingGun"));
  EXPECT_EQ(Slot(2), "GATLING GUN");
  EXPECT_EQ(Store().GetString("weaponTwo"), "7GatlingGun");
  EXPECT_EQ(selection().selectedWeaponTwoName, "7GatlingGun");
  // Choosing slot one sends the next weapon there, and slot two must keep the Gatling gun from the
  // first half.
  ASSERT_TRUE(Click(kLoadout + "/SelectedWeaponSlot(1)"));
  ASSERT_TRUE(Weapon("9Kriss_Vector"));
  EXPECT_EQ(Store().GetString("weaponOne"), "9Kriss_Vector");
  EXPECT_EQ(Store().GetString("weaponTwo"), "7GatlingGun");
}

TEST_F(Loadout, AWeaponIsNeverInBothSlots) {
  Open();
  Click(kLoadout + "/SelectedWeaponSlot(1)");
  // The rifle is owned, so its button takes the press and returns true. It is the screen that
  // leaves both slots as they were.
  ASSERT_TRUE(Weapon("4AssaultRifle"));  // already in slot two
  EXPECT_EQ(Slot(1), "PISTOL");
  EXPECT_EQ(Slot(2), "ASSAULT RIFLE");
}

// Only owned weapons go into a slot: the button of each other weapon is locked, and a press
// that reaches the screen anyway changes no slot. A weapon bought later opens its button at
// the next opening.
TEST_F(Loadout, OnlyOwnedWeaponsGoIntoASlot) {
  struct Case {
    const char* weapon;
    const char* ownedBy;  // the flag that owns it; nullptr: owned from the first run
  };
  // A flag often differs from the weapon's name, as isM249 does for 8AssaultSniper, so the pairs
  // are spelled out. Two weapons use their own name as the flag.
  const Case cases[] = {{"2Pistol", nullptr},          {"4AssaultRifle", nullptr},   {"3Shotgun", "isShotGun"},
                        {"4Famas_F1", "4Famas_F1"},    {"7GatlingGun", "isGatling"}, {"8AssaultSniper", "isM249"},
                        {"9Kriss_Vector", "9Kriss_Vector"}, {"11GrenadeLauncherGun123", "isGrenadeLauncher"}};
  Open();
  Click(kLoadout + "/SelectedWeaponSlot(1)");
  for (const Case& c : cases) {
    if (!c.ownedBy) continue;
    SCOPED_TRACE(c.weapon);
    EXPECT_FALSE(Weapon(c.weapon)) << "locked";
    // Calls the screen past the locked button, as a stray binding could, so the ownership check in
    // the operation itself is tested too.
    At(kLoadout)->GetComponent<InventoryManager>()->BtnEquipWeapon(At(kLoadout + "/BtnEquipWeapon(" + c.weapon + ")"));
    EXPECT_EQ(Slot(1), "PISTOL");
    EXPECT_EQ(Store().GetString("weaponOne"), "2Pistol");
  }
  for (const Case& c : cases)
    if (c.ownedBy) Store().SetInt(c.ownedBy, 1);
  // Off and on again counts as a new opening: the buttons read the flags anew during activation,
  // with no frame in between.
  At(kLoadout)->SetActive(false);
  At(kLoadout)->SetActive(true);
  Click(kLoadout + "/SelectedWeaponSlot(1)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    // Pressing it would leave slot one unchanged, so the stored name would not match this case.
    if (std::string(c.weapon) == "4AssaultRifle") continue;  // slot two holds it
    EXPECT_TRUE(Weapon(c.weapon));
    EXPECT_EQ(Store().GetString("weaponOne"), c.weapon);
  }
}

TEST(LoadoutScreen, APressBeforeAnySlotOnlyStoresTheSlotsAgain) {
  RegisterGameClasses();
  Engine engine;
  engine.Store().SetString("weaponOne", "2Pistol");
  engine.Store().SetString("weaponTwo", "4Famas_F1");
  // Without this flag the stored slot two would name an unowned weapon and be replaced on opening.
  engine.Store().SetInt("4Famas_F1", 1);
  Entity* screen = engine.Objects().CreateEntity("Loadout");
  // Kept inactive while it is put together, so the screen first reads the store and its buttons
  // once the texts and the button list below are set.
  screen->SetActive(false);
  auto* manager = screen->AddComponent<InventoryManager>();
  auto* one = engine.Objects().CreateEntity("one", screen)->AddComponent<Text>();
  auto* two = engine.Objects().CreateEntity("two", screen)->AddComponent<Text>();
  Entity* btn = engine.Objects().CreateEntity("BtnEquipWeapon(4Famas_F1)", screen);
  btn->AddComponent<Button>();
  engine.Objects().CreateEntity("label", btn)->AddComponent<Text>()->SetText("4Famas_F1");
  manager->eqiupWeaponOneText.Reset(one);
  manager->eqiupWeaponTwoText.Reset(two);
  manager->weaponButtons.emplace_back(btn->GetComponent<Button>());
  screen->SetActive(true);
  engine.RunFrame(1.0 / 60);
  // Changed after the screen has read its slots, so the check below can tell the screen's own copy
  // from a fresh read of the store.
  engine.Store().SetString("weaponTwo", "changed elsewhere");
  ASSERT_TRUE(btn->GetComponent<Button>()->Press());
  EXPECT_EQ(one->GetText(), "PISTOL");
  EXPECT_EQ(engine.Store().GetString("weaponTwo"), "4Famas_F1") << "both slots are written back as shown";
  manager->BtnEquipWeapon(nullptr);  // a binding without its button: logged, nothing written
  EXPECT_EQ(one->GetText(), "PISTOL");
}

// Opens the character screen for every test and runs a frame, so its first update is over before a
// button is pressed.
class Characters : public ArmouryScene {
 protected:
  void SetUp() override {
    ArmouryScene::SetUp();
    Load();
    At(kChars)->SetActive(true);
    Frame();
  }
  PlayerSelcetion& screen() { return *PlayerSelcetion::instance.Last(*engine); }
  // Joins the indices of the visible models: "2" means model 2 alone, while "02" would show that
  // the old model was not hidden.
  std::string ShownModels() {
    std::string s;
    for (int i = 0; i < 5; ++i)
      if (Shown(kChars + "/Model/Model" + std::to_string(i))) s += std::to_string(i);
    return s;
  }
};

TEST_F(Characters, StarterIsOwnedOthersShowTheirConfiguredPrice) {
  EXPECT_EQ(ShownModels(), "0");
  EXPECT_TRUE(Shown(kChars + "/Equip"));
  EXPECT_FALSE(Shown(kChars + "/BuyWeapon"));
  ASSERT_TRUE(Click(kChars + "/WeaponClick(2)"));
  EXPECT_EQ(ShownModels(), "2");
  EXPECT_TRUE(Shown(kChars + "/WeaponClick(2)/isSelected2"));
  EXPECT_FALSE(Shown(kChars + "/WeaponClick(0)/isSelected0"));
  EXPECT_EQ(Label(kChars + "/WeaponName"), "Ghost");
  EXPECT_EQ(Label(kChars + "/weaponObject/WeaponPrice"), "3500");
  EXPECT_TRUE(Shown(kChars + "/BuyWeapon"));
  EXPECT_FALSE(Shown(kChars + "/Equip"));
  // FindInt tells a missing key from a stored 0. That matters here because a stored 0 marks a
  // character as bought.
  EXPECT_FALSE(Store().FindInt("WPrice2")) << "reading the price stores nothing";
  EXPECT_FLOAT_EQ(At(kChars + "/WeaponLevels_Slider1")->GetComponent<Slider>()->value, 80);
}

TEST_F(Characters, ExactCashBuysAndTheKeyStaysZero) {
  // Exactly the price of character 2, so the purchase must accept equality and leave 0.
  Store().SetInt("currentCash", 3500);
  Click(kChars + "/WeaponClick(2)");
  ASSERT_TRUE(Click(kChars + "/BuyWeapon"));
  EXPECT_EQ(Store().GetInt("currentCash"), 0);
  EXPECT_EQ(Store().FindInt("WPrice2"), 0);
  EXPECT_TRUE(Shown(kChars + "/Equip"));
  EXPECT_TRUE(Shown(kChars + "/PlayButton"));
  EXPECT_FALSE(Shown(kChars + "/weaponObject"));
  // A later visit (the screen rebuilt) still counts it as owned.
  screen()._Weapons[2].weaponPrice = 3500;
  // The price in memory is 3500 again, so the buy button stays hidden only if the stored 0 decides
  // ownership.
  screen().UpdateWeapon();
  EXPECT_FALSE(Shown(kChars + "/BuyWeapon"));
  ASSERT_TRUE(Click(kChars + "/Equip"));
  EXPECT_EQ(Store().GetInt("Equiped"), 2);
}

TEST_F(Characters, TooLittleCashSaysSoForTwoSecondsOfGameTime) {
  // One coin below the price of 3500.
  Store().SetInt("currentCash", 3499);
  Click(kChars + "/WeaponClick(2)");
  ASSERT_TRUE(Click(kChars + "/BuyWeapon"));
  EXPECT_EQ(Label(kChars + "/messageText"), "Not enough coins!");
  EXPECT_EQ(Store().GetInt("currentCash"), 3499);
  EXPECT_FALSE(Store().FindInt("WPrice2"));
  engine->GetTime().timeScale = 0;
  Seconds(3);
  EXPECT_EQ(Label(kChars + "/messageText"), "Not enough coins!") << "the wait is game time";
  engine->GetTime().timeScale = 1;
  // The 3 s at time scale 0 do not count. From here 1.9 s keeps the message and 0.2 s more makes
  // 2.1 s, past the two-second limit.
  Seconds(1.9);
  EXPECT_EQ(Label(kChars + "/messageText"), "Not enough coins!");
  Seconds(0.2);
  EXPECT_EQ(Label(kChars + "/messageText"), "");
}

// A save that holds a negative price (damaged or edited) must not pay the player for buying.
TEST_F(Characters, NegativeStoredPriceIsRefused) {
  Store().SetInt("currentCash", 100);
  // Subtracting this price unchecked would turn 100 cash into 5100.
  Store().SetInt("WPrice2", -5000);
  Click(kChars + "/WeaponClick(2)");
  Click(kChars + "/BuyWeapon");
  EXPECT_EQ(Store().GetInt("currentCash"), 100);
  EXPECT_EQ(Store().GetInt("WPrice2"), -5000);
  EXPECT_TRUE(Logged("PlayerSelcetion: WPrice2 is -5000, below 0; character 2 not bought"));
}

TEST_F(Characters, ArrowsWrapOverFive) {
  // The screen starts on 0, so one step back gives 4 and one step forward returns to 0.
  Click(kChars + "/PreviousPlayer");
  EXPECT_EQ(screen().WeaponID, 4);
  EXPECT_EQ(ShownModels(), "4");
  Click(kChars + "/NextPlayer");
  EXPECT_EQ(screen().WeaponID, 0);
  EXPECT_EQ(ShownModels(), "0");
}

TEST_F(Characters, EquipChoosesCampaignAndTheFirstModeMarker) {
  // Starts from another mode, so the 0 checked below must come from Equip.
  UserStatsHolder::Instance.Last(*engine)->modeID = 3;
  for (int i = 0; i < 3; ++i)
    screen().isSelectedMode.emplace_back(At("Canvas/modeSelection/isSelectedMode" + std::to_string(i)));
  ASSERT_TRUE(Click(kChars + "/Equip"));
  EXPECT_EQ(UserStatsHolder::Instance.Last(*engine)->modeID, 0);
  // ActiveSelf reads the marker's own switch, whatever the state of the mode panel around it.
  EXPECT_TRUE(At("Canvas/modeSelection/isSelectedMode0")->ActiveSelf());
  EXPECT_FALSE(At("Canvas/modeSelection/isSelectedMode1")->ActiveSelf());
  EXPECT_EQ(Store().GetInt("Equiped"), 0);
}

TEST_F(Characters, ShortListsAndUnownedEquipAreSkipped) {
  // Leaves characters 0 to 2, so index 4 from the arrow is in the wrap's range but beyond the
  // list.
  screen()._Weapons.resize(3);
  Click(kChars + "/PreviousPlayer");  // to 4: the wrap is fixed at five
  EXPECT_TRUE(Logged("PlayerSelcetion: _Weapons has no character 4"));
  screen().WeaponClick(9);
  EXPECT_TRUE(Logged("WeaponClick(9) names no character"));
  screen().WeaponClick(1);  // not owned: equip button hidden; the operation refuses too
  screen().Equip();
  EXPECT_FALSE(Store().FindInt("Equiped"));
}

}  // namespace
}  // namespace outpost::test
