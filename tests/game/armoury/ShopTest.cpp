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
    EXPECT_EQ(UserStatsHolder::Instance.Last(*engine)->WeaponEquipedlID, c.number) << "browsing writes the shown weapon";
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
  Reopen();  // the cash label is refreshed when the shop closes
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

}  // namespace
}  // namespace outpost::test
