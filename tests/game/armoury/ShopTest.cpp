#include "platform/anim/Animator.h"
#include "tests/game/armoury/ArmouryFixture.h"

namespace outpost::test {
namespace {

class Shop : public ArmouryScene {
 protected:
  void SetUp() override {
    ArmouryScene::SetUp();
    Load();
  }
  InventoryHandler& handler() { return *InventoryHandler::Instance.Last(*engine); }
  int Cash() { return Store().GetInt("currentCash"); }
  void SetCash(int c) { Store().SetInt("currentCash", c); }
  // Reopens the armoury, as the menu does, so it rebuilds from the store.
  void Reopen() {
    At(kShop)->SetActive(false);
    At(kShop)->SetActive(true);
    Frame();
  }
  std::string ShownModel() {
    std::string shown;
    for (int n = 0; n < 13; ++n)
      if (Shown(kShop + "/weaponModels/weaponModels" + std::to_string(n))) shown += std::to_string(n) + " ";
    return shown;
  }
};

TEST_F(Shop, FirstRunOpensOnTheEquippedMp5) {
  EXPECT_EQ(handler().selectedWeaponID, 4);
  EXPECT_EQ(ShownModel(), "4 ");
  EXPECT_TRUE(Shown(kShop + "/SelectEquipedWeapon"));
  EXPECT_EQ(Label(kShop + "/SelectEquipedWeapon"), "EQUIPED");
  EXPECT_FALSE(Shown(kShop + "/BtnBuy"));
  EXPECT_EQ(Label(kShop + "/name"), "MP5");
  EXPECT_EQ(Store().GetInt("Knife"), 1) << "the shop owns the knife whenever it opens";
  EXPECT_EQ(UserStatsHolder::Instance.Last(*engine)->WeaponEquipedlID, 4);
}

TEST_F(Shop, EntriesShowOwnershipByNumber) {
  struct Case {
    int number;
    bool buy, select;
    const char* selectLabel;
  };
  // 0 starter: always owned; 2 shotgun: not owned on the first run; 9 grenades: buy only;
  // 10..12 melee: owned (the knife by the shop, the others as the menu sets them).
  Store().SetInt("Maze", 1);
  Store().SetInt("Sword", 1);
  int lastOwned = 4;  // the shop opened on the equipped MP5
  for (Case c : {Case{0, false, true, "SELECT"}, Case{2, true, false, ""}, Case{9, true, false, ""},
                 Case{10, false, true, "SELECT"}, Case{11, false, true, "SELECT"}, Case{12, false, true, "SELECT"},
                 Case{4, false, true, "EQUIPED"}}) {
    ASSERT_TRUE(Click(kShop + "/inventory/OnWeaponClick(" + std::to_string(c.number) + ")"));
    EXPECT_EQ(Shown(kShop + "/BtnBuy"), c.buy) << c.number;
    EXPECT_EQ(Shown(kShop + "/SelectEquipedWeapon"), c.select) << c.number;
    if (c.select) {
      EXPECT_EQ(Label(kShop + "/SelectEquipedWeapon"), c.selectLabel) << c.number;
    }
    EXPECT_EQ(ShownModel(), std::to_string(c.number) + " ");
    // Browsing takes an owned weapon into the next level; one on sale (and the grenade pack,
    // no weapon at all) leaves the last owned one there.
    if (c.select) lastOwned = c.number;
    EXPECT_EQ(UserStatsHolder::Instance.Last(*engine)->WeaponEquipedlID, lastOwned) << c.number;
  }
  Click(kShop + "/inventory/OnWeaponClick(9)");
  EXPECT_TRUE(Shown(kShop + "/grenadeTag"));
  EXPECT_FALSE(Shown(kShop + "/clipSizeHolder"));
  EXPECT_TRUE(Shown(kShop + "/damageHolder")) << "the damage row is never switched";
  EXPECT_EQ(Label(kShop + "/grenadeTag/grenadeCounter"), "3");
  EXPECT_EQ(Label(kShop + "/BtnBuy"), "500");
}

TEST_F(Shop, BuyWithExactCashOwnsTheGunAndCountsTheCashDown) {
  SetCash(1500);
  Reopen();
  Click(kShop + "/inventory/OnWeaponClick(2)");
  EXPECT_EQ(Label(kShop + "/BtnBuy"), "1500");
  ASSERT_TRUE(Click(kShop + "/BtnBuy"));
  EXPECT_EQ(Cash(), 0) << "the stored cash is final at once";
  EXPECT_EQ(Store().GetInt("isShotGun"), 1);
  EXPECT_FALSE(Shown(kShop + "/BtnBuy"));
  EXPECT_EQ(Label(kShop + "/SelectEquipedWeapon"), "SELECT");
  // Three steps of 500, 0.05 s of game time apart.
  std::vector<std::string> shown;
  for (int i = 0; i < 12; ++i) {
    Frame();
    if (shown.empty() || shown.back() != Label(kShop + "/currentCash")) shown.push_back(Label(kShop + "/currentCash"));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"1500", "1000", "500", "0"}));
}

TEST_F(Shop, CountDownEndsOnTheStoredCashForAnyPrice) {
  SetCash(5000);
  Reopen();
  Click(kShop + "/inventory/OnWeaponClick(2)");
  handler().weaponsAmount[2] = 1200;  // not a whole number of 500 steps
  Click(kShop + "/BtnBuy");
  Seconds(0.5);
  EXPECT_EQ(Label(kShop + "/currentCash"), "3800");
  EXPECT_EQ(Cash(), 3800);
}

TEST_F(Shop, TooLittleCashShowsTheDialogAndChangesNothing) {
  SetCash(1499);
  Click(kShop + "/inventory/OnWeaponClick(2)");
  ASSERT_TRUE(Click(kShop + "/BtnBuy"));
  EXPECT_TRUE(Shown(kShop + "/dialog"));
  EXPECT_EQ(Cash(), 1499);
  EXPECT_EQ(Store().GetInt("isShotGun"), 0);
  EXPECT_TRUE(Shown(kShop + "/BtnBuy"));
  Click(kShop + "/inventory/OnWeaponClick(3)");
  EXPECT_FALSE(Shown(kShop + "/dialog")) << "showing another entry closes the dialog";
}

TEST_F(Shop, GrenadePackAddsSixEachTimeAndCountsUp) {
  SetCash(1000);
  Click(kShop + "/inventory/OnWeaponClick(9)");
  ASSERT_TRUE(Click(kShop + "/BtnBuy"));
  ASSERT_TRUE(Click(kShop + "/BtnBuy")) << "the pack keeps its buy button";
  EXPECT_EQ(Store().GetInt("GrenadeCounter"), 3 + 12);
  EXPECT_EQ(Cash(), 0);
  EXPECT_FALSE(Shown(kShop + "/SelectEquipedWeapon"));
  Frame();
  Frame();
  Frame();
  EXPECT_EQ(Label(kShop + "/grenadeTag/grenadeCounter"), "5") << "two count-ups of +1 after the first 0.05 s";
  Seconds(0.5);
  EXPECT_EQ(Label(kShop + "/grenadeTag/grenadeCounter"), "15");
}

TEST_F(Shop, EquipWritesEwAndRelabels) {
  Store().SetInt("isAK47", 1);
  Click(kShop + "/inventory/OnWeaponClick(5)");
  EXPECT_EQ(Label(kShop + "/SelectEquipedWeapon"), "SELECT");
  ASSERT_TRUE(Click(kShop + "/SelectEquipedWeapon"));
  EXPECT_EQ(Store().GetInt("EW"), 5);
  EXPECT_EQ(Label(kShop + "/SelectEquipedWeapon"), "EQUIPED");
  // Browsing without equipping leaves "EW"; reopening shows the stored weapon again.
  Click(kShop + "/inventory/OnWeaponClick(0)");
  EXPECT_EQ(UserStatsHolder::Instance.Last(*engine)->WeaponEquipedlID, 0);
  Reopen();
  EXPECT_EQ(handler().selectedWeaponID, 5);
  EXPECT_EQ(UserStatsHolder::Instance.Last(*engine)->WeaponEquipedlID, 5);
  EXPECT_EQ(Label(kShop + "/SelectEquipedWeapon"), "EQUIPED");
}

TEST_F(Shop, TutorialAdvancesOnBuyEvenWhenShortThenOnEquip) {
  Store().SetInt("GunUnlocked", 2);
  SetCash(0);
  Click(kShop + "/inventory/OnWeaponClick(3)");
  Click(kShop + "/BtnBuy");
  EXPECT_EQ(Store().GetInt("GunUnlocked"), 3);
  EXPECT_TRUE(Shown(kShop + "/arrows2"));
  EXPECT_TRUE(Shown(kShop + "/dialog"));
  Store().SetInt("4Famas_F1", 1);
  Click(kShop + "/inventory/OnWeaponClick(3)");
  ASSERT_TRUE(Click(kShop + "/SelectEquipedWeapon"));
  EXPECT_EQ(Store().GetInt("GunUnlocked"), 4);
  EXPECT_EQ(Store().GetInt("EW"), 3);
  EXPECT_FALSE(At(kShop)->ActiveSelf()) << "the tutorial leads on to mode selection";
  EXPECT_TRUE(At("Canvas/modeSelection")->ActiveSelf());
}

TEST_F(Shop, StatBarsClimbInRealTimeEvenWhilePaused) {
  Click(kShop + "/inventory/OnWeaponClick(7)");  // damage 70, clip 100
  engine->GetTime().timeScale = 0;
  Seconds(2);
  auto fill = [&](const std::string& bar) { return At(kShop + "/" + bar)->GetComponent<Image>()->fillAmount; };
  EXPECT_NEAR(fill("damageHolder/damageBar"), 0.70f, 0.051f);
  EXPECT_FLOAT_EQ(fill("clipSizeHolder/clipSizeBar"), 1.0f);
}

TEST_F(Shop, LockIconsHideForOwnedFlags) {
  Store().SetInt("isHMG", 1);
  handler().DisableLockIcons();
  EXPECT_FALSE(Shown(kShop + "/inventory/OnWeaponClick(4)/weaponsLockIcon0")) << "isMp5 on the first run";
  EXPECT_FALSE(Shown(kShop + "/inventory/OnWeaponClick(6)/weaponsLockIcon4"));
  EXPECT_FALSE(Shown(kShop + "/inventory/OnWeaponClick(10)/weaponsLockIcon6")) << "the knife";
  EXPECT_TRUE(Shown(kShop + "/inventory/OnWeaponClick(5)/weaponsLockIcon1"));
}

TEST_F(Shop, EveryOpeningPlaysTheOpeningWhoseEndHidesOwnedLocks) {
  const std::string akLock = kShop + "/inventory/OnWeaponClick(5)/weaponsLockIcon1";
  Seconds(0.5);
  EXPECT_FALSE(Shown(kShop + "/inventory/OnWeaponClick(4)/weaponsLockIcon0"));
  EXPECT_TRUE(Shown(akLock));
  EXPECT_FALSE(At(kShop)->GetComponent<Animator>()->Enabled()) << "switched off at the end of the opening";
  SetCash(4000);
  Click(kShop + "/inventory/OnWeaponClick(5)");
  Click(kShop + "/BtnBuy");
  Reopen();
  Seconds(0.5);
  EXPECT_FALSE(Shown(akLock));
}

// Stored or configured numbers that do not fit are logged and the step is skipped.
TEST_F(Shop, BadStoredWeaponOrShortListsAreSkipped) {
  Store().SetInt("EW", 42);
  TakeLog();
  Reopen();
  EXPECT_TRUE(Logged("InventoryHandler: stored EW 42 is not a weapon number 0 to 12"));
  EXPECT_EQ(handler().selectedWeaponID, 4) << "the shown entry is left as it was";

  handler().OnWeaponClick(13);
  EXPECT_TRUE(Logged("OnWeaponClick(13) is not a weapon number"));

  handler().weaponsAmount.resize(3);
  SetCash(100000);
  Click(kShop + "/inventory/OnWeaponClick(6)");
  Click(kShop + "/BtnBuy");
  EXPECT_TRUE(Logged("InventoryHandler: weaponsAmount has no element 6"));
  EXPECT_EQ(Store().GetInt("isHMG"), 0);
  EXPECT_EQ(Cash(), 100000);
}

TEST_F(Shop, OwnedOrUnsellableEntriesAreNeverChargedOrEquippedUnowned) {
  SetCash(5000);
  handler().OnWeaponClick(4);  // owned MP5: its buy button is hidden, call the operation directly
  handler().BtnBuy();
  EXPECT_EQ(Cash(), 5000);
  handler().OnWeaponClick(6);  // not owned: the select button is hidden
  handler().SelectEquipedWeapon();
  EXPECT_EQ(Store().GetInt("EW"), 4);
}

// The cash counter reads the store whenever the shop opens, so the first opening of a visit
// shows the balance and a buy counts down from it to the stored cash, never below 0.
TEST_F(Shop, CashLabelShowsTheStoreAtEveryOpeningAndABuyEndsOnIt) {
  EXPECT_EQ(Label(kShop + "/currentCash"), std::to_string(Cash())) << "the first opening";
  At(kShop)->SetActive(false);
  SetCash(2000);
  At(kShop)->SetActive(true);
  EXPECT_EQ(Label(kShop + "/currentCash"), "2000");
  Click(kShop + "/inventory/OnWeaponClick(2)");
  ASSERT_TRUE(Click(kShop + "/BtnBuy"));
  std::vector<std::string> shown;
  for (int i = 0; i < 30; ++i) {
    Frame();
    if (shown.empty() || shown.back() != Label(kShop + "/currentCash")) shown.push_back(Label(kShop + "/currentCash"));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"2000", "1500", "1000", "500"}));
  EXPECT_EQ(Cash(), 500);
}

// A weapon on show that is not owned is only shown: the selection keeps the last owned one,
// so a level never starts with a gun that was not bought.
TEST_F(Shop, BrowsingAWeaponOnSaleKeepsTheLastOwnedOneForTheLevel) {
  UserStatsHolder& selection = *UserStatsHolder::Instance.Last(*engine);
  for (int onSale : {1, 2, 3, 5, 6, 7, 8, 9}) {
    Click(kShop + "/inventory/OnWeaponClick(0)");
    ASSERT_TRUE(Click(kShop + "/inventory/OnWeaponClick(" + std::to_string(onSale) + ")"));
    EXPECT_EQ(handler().selectedWeaponID, onSale) << "shown";
    EXPECT_EQ(selection.WeaponEquipedlID, 0) << onSale << " is not owned";
  }
  Store().SetInt("isHMG", 1);
  Click(kShop + "/inventory/OnWeaponClick(6)");
  EXPECT_EQ(selection.WeaponEquipedlID, 6) << "owned now";
}

// The tutorial's equip leads on to the mode panel; the next opening of the armoury shows its
// weapon grid again.
TEST_F(Shop, TheGridIsBackAfterTheTutorialEquip) {
  Store().SetInt("GunUnlocked", 3);
  Click(kShop + "/inventory/OnWeaponClick(4)");
  ASSERT_TRUE(Click(kShop + "/SelectEquipedWeapon"));
  ASSERT_FALSE(At(kShop)->ActiveSelf());
  At("Canvas/modeSelection")->SetActive(false);
  At(kShop)->SetActive(true);
  Frame();
  EXPECT_TRUE(Shown(kShop + "/inventory"));
  EXPECT_TRUE(Click(kShop + "/inventory/OnWeaponClick(5)")) << "a tile takes a press";
}

// Each tile's lock goes when its weapon is owned, by cash or by the flags the save names.
TEST_F(Shop, LockIconsFollowTheWeaponsBought) {
  struct Case {
    int tile;
    const char* icon;
    const char* key;  // what owning the tile's weapon writes
  };
  for (Case c : {Case{2, "weaponsLockIcon2", "isShotGun"}, Case{1, "weaponsLockIcon3", "9Kriss_Vector"},
                 Case{2, "weaponsLockIcon2", "isAdShotGun"}, Case{1, "weaponsLockIcon3", "isSniper"},
                 Case{5, "weaponsLockIcon1", "isAK47"}, Case{7, "weaponsLockIcon5", "isGatling"}}) {
    SCOPED_TRACE(c.key);
    const std::string lock = kShop + "/inventory/OnWeaponClick(" + std::to_string(c.tile) + ")/" + c.icon;
    for (const char* k : {"isShotGun", "9Kriss_Vector", "isAdShotGun", "isSniper", "isAK47", "isGatling"})
      Store().SetInt(k, 0);
    At(lock)->SetActive(true);
    handler().DisableLockIcons();
    ASSERT_TRUE(Shown(lock));
    Store().SetInt(c.key, 1);
    handler().DisableLockIcons();
    EXPECT_FALSE(Shown(lock));
  }
  // A buy unlocks its tile at once, not only at the next opening.
  const std::string shotgunLock = kShop + "/inventory/OnWeaponClick(2)/weaponsLockIcon2";
  Store().SetInt("isShotGun", 0);
  Store().SetInt("isAdShotGun", 0);
  At(shotgunLock)->SetActive(true);
  SetCash(1500);
  Click(kShop + "/inventory/OnWeaponClick(2)");
  ASSERT_TRUE(Click(kShop + "/BtnBuy"));
  EXPECT_FALSE(Shown(shotgunLock));
}

}  // namespace
}  // namespace outpost::test
