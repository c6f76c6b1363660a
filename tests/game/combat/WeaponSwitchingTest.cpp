// Which weapon the player holds: level start from "EW", the next/previous walk over owned
// weapons, the loadout slots and their control adjustments, the pause-time weapon panel,
// the after-draw label and crosshair, the crosshair reach, the fixed inventory items and the
// smoke grenade pick-up.
#include "game/armoury/AssignWeaponHandlerScript.h"
#include "game/combat/CrossHairHandler.h"
#include "game/combat/ReloadSoundEffect.h"
#include "game/combat/GunPickUp.h"
#include "platform/audio/AudioSource.h"
#include "platform/fps/PainHud.h"
#include "platform/fps/PlayerInventory.h"
#include "tests/game/combat/CombatFixture.h"

namespace outpost::test {

namespace {
// Store keys that tests set to 0 to begin with no bought gun, before setting to 1 the ones a case
// needs. The pistol has no key here, so number 0 can still be drawn after all eight are cleared.
const char* const kGunFlags[] = {"9Kriss_Vector", "isShotGun", "4Famas_F1", "isMp5", "isAK47", "isHMG", "isGatling", "isM249"};
}  // namespace

TEST_F(CombatTest, LevelStartDrawsTheStoredWeaponByNumber) {
  struct Case {
    int ew;
    const char* inHand;
  } cases[] = {
      {11, "2Pistol"},        // the Maze number starts with weapon 0
      {4, "4AssaultRifle"},   // the first run's MP5
      {7, "7GatlingGun"},
      {10, "1Knife"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ew);
    // The framework runs SetUp once per test, so each further start number needs a rebuilt
    // fixture. Tearing down first matches the SetUp that has already run, and the last SetUp of
    // the loop is left for the framework's own TearDown.
    TearDown();
    SetUp();
    Play(0, c.ew);
    EXPECT_EQ(InHand(), c.inHand);
    // Number 11 is the one case that is translated: it leaves the walk at 0, while a stored 7
    // leaves it at 7.
    EXPECT_EQ(Switcher().wID, c.ew == 11 ? 0 : c.ew);
    EXPECT_EQ(Sprite("Canvas/weaponIcon"), Switcher().weaponIconArray[static_cast<size_t>(Switcher().wID)]);
    EXPECT_EQ(Store().GetInt("isAutoFire"), 0) << "the shell starts in the menu's tap fire (a fresh record's)";
  }
}

// A number without a list entry must neither index the arrays nor take the current weapon away.
// The log line carries the number, so 57 and -3 are counted apart, and asking for -3 twice still
// gives one line.
TEST_F(CombatTest, AStoredNumberOutsideTheListIsLoggedOnceAndDrawsNothing) {
  Play(0, 57);
  EXPECT_EQ(InHand(), "2Pistol") << "the player keeps the framework's start weapon";
  EXPECT_EQ(LoggedCount("SwtichingWeaponsScript.weaponsID: no entry 57"), 1);
  Switcher().EquipedWeaponByWeaponID(-3);
  Switcher().EquipedWeaponByWeaponID(-3);
  EXPECT_EQ(LoggedCount("SwtichingWeaponsScript.weaponsID: no entry -3"), 1);
  EXPECT_EQ(InHand(), "2Pistol");
}

TEST_F(CombatTest, TapOnlyWeaponAtStartSwitchesToTapFire) {
  // Written before Play, because the start of the level has to meet a stored auto fire for the
  // change to tap fire to be a change at all.
  Store().SetInt("isAutoFire", 1);  // the menu chose auto fire
  Play(0, 8);
  EXPECT_EQ(InHand(), "8AssaultSniper");
  EXPECT_TRUE(Logged("Mode is change Runtime"));
  EXPECT_EQ(Switcher().modeRuntimeChange, 1);
  EXPECT_FALSE(LevelManagerScript::instance.Last(*engine)->isAutoFiring);
  EXPECT_TRUE(Active("Canvas/btnFire1"));
}

TEST_F(CombatTest, NextWalksOnlyToOwnedWeaponsAndStopsAtTheEnds) {
  // The first run owns the MP5 (number 4) and no other gun.
  for (const char* key : kGunFlags) Store().SetInt(key, 0);
  Store().SetInt("isMp5", 1);
  // Set before Play: a slot draws the name that was read when the level started, so a later write
  // would not change what slot1 draws below.
  Store().SetString("weaponOne", "2Pistol");
  Play(0, 4);
  ASSERT_EQ(InHand(), "4AssaultRifle");
  Click("Canvas/btnNext");
  EXPECT_EQ(Switcher().wID, 8) << "nothing owned from 5 to 8: the walk ends at 8";
  EXPECT_EQ(InHand(), "4AssaultRifle") << "the MP5 stays in hand";
  // Four lines for the four numbers tried after 4, namely 5, 6, 7 and 8. None is owned, so the
  // number moves on while the weapon in hand does not.
  EXPECT_EQ(LoggedCount("In IF "), 4);
  EXPECT_TRUE(Logged("WID 9"));
  EXPECT_TRUE(Logged("In 13M"));
  EXPECT_FALSE(Logged("In 13M IF "));

  Click("Canvas/slot1");  // the pistol of slot one, drawn without moving the walk
  ASSERT_EQ(InHand(), "2Pistol");
  EXPECT_EQ(Switcher().wID, 8);
  Click("Canvas/btnPrev");
  // The walk goes on from its own number and not from the weapon in hand. From 8 it passes 7, 6
  // and 5 and finds the MP5 at 4; had it started from the pistol's 0, there would have been
  // nothing below to find.
  EXPECT_EQ(Switcher().wID, 4);
  EXPECT_EQ(InHand(), "4AssaultRifle");
  EXPECT_EQ(Sprite("Canvas/weaponIcon"), "icon_mp5");

  // Down from the MP5: the FAMAS (3), the shotgun (2) and the Kriss (1) are not bought, so
  // the walk passes them and ends at the starter weapon.
  Click("Canvas/btnPrev");
  EXPECT_EQ(Switcher().wID, 0);
  EXPECT_EQ(InHand(), "2Pistol");
  Click("Canvas/btnPrev");
  EXPECT_EQ(Switcher().wID, 0) << "the walk stops at 0";
}

// Each number of the walk is owned by its own catalogue key: a bought shotgun (2) is found,
// an unbought one is passed, and the Kriss (1) needs its own flag, not the shotgun's.
TEST_F(CombatTest, TheWalkTestsEachWeaponByItsOwnCatalogueKey) {
  // Clearing every key first makes the shotgun the one bought gun, so that a walk that tested a
  // neighbour's key would stop at the wrong number.
  for (const char* key : kGunFlags) Store().SetInt(key, 0);
  Store().SetInt("isShotGun", 1);
  Play(0, 0);
  Click("Canvas/btnNext");
  EXPECT_EQ(Switcher().wID, 2);
  EXPECT_EQ(InHand(), "3Shotgun");
  Click("Canvas/btnPrev");
  EXPECT_EQ(Switcher().wID, 0) << "the Kriss is not bought, whatever the shotgun flag says";
  // Written while the level runs, so the click has to read ownership from the store again. From 0
  // the walk now stops at 1, although the shotgun at 2 is still owned.
  Store().SetInt("9Kriss_Vector", 1);
  Click("Canvas/btnNext");
  EXPECT_EQ(Switcher().wID, 1);
  EXPECT_EQ(InHand(), "9Kriss_Vector");
}

TEST_F(CombatTest, NextFindsAnOwnedGatlingAndLeavesTheFocusButtonHidden) {
  for (const char* key : kGunFlags) Store().SetInt(key, 0);
  Store().SetInt("isGatling", 1);
  Play(0, 4);
  // Hidden by hand so that the check below can tell a walk that leaves the button alone from one
  // that shows it again. Going up from 4, the walk passes 5 and 6 and draws number 7.
  Get("Canvas/btnFocus").SetActive(false);
  Click("Canvas/btnNext");
  EXPECT_EQ(Switcher().wID, 7);
  EXPECT_EQ(InHand(), "7GatlingGun");
  EXPECT_FALSE(Active("Canvas/btnFocus")) << "not shown again for the Gatling gun";
  EXPECT_EQ(Sprite("Canvas/weaponIcon"), "icon_gatling");
  EXPECT_EQ(Label("Canvas/equipName"), "GATLING GUN") << "the label names the weapon in hand";
}

TEST_F(CombatTest, NextDuringAReloadChangesNothing) {
  // Owning the shotgun gives the click a weapon to find. With nothing to switch to, the pistol
  // would stay in hand with or without the reload, and the test would prove nothing.
  Store().SetInt("isShotGun", 1);
  Play(0, 0);
  Seconds(0.5);  // the pistol is drawn
  // The shot comes before the reload so that there is a round to replace. Both are asserted, since
  // the click must land while the reload is still running.
  ASSERT_TRUE(Weapons().Fire());
  ASSERT_TRUE(Weapons().StartReload());
  // Taken after the shot and the reload, so that their own log lines do not count. An equal size
  // afterwards means that the click was refused before it logged or moved anything.
  const size_t mark = DebugLog().Lines().size();
  Click("Canvas/btnNext");
  EXPECT_EQ(Switcher().wID, 0);
  EXPECT_EQ(InHand(), "2Pistol");
  EXPECT_TRUE(Weapons().IsReloading());
  EXPECT_EQ(DebugLog().Lines().size(), mark) << "not even a WID line";
}

// A slot press uses two sources: the buttons follow the name in the store at the moment of the
// press, while the weapon drawn is the one read at level start. Changing the store in mid-level
// pulls the two apart, so each can be checked by itself.
TEST_F(CombatTest, SlotButtonsFitTheFocusAndAutoFireButtonsToTheSlotWeapon) {
  struct Case {
    const char* weapon;
    bool focus, autoFire;
  } cases[] = {
      {"11GrenadeLauncherGun123", false, false},
      {"7GatlingGun", false, true},
      {"8AssaultSniper", true, false},
      {"3Shotgun", true, true},
  };
  Store().SetString("weaponOne", "2Pistol");
  Store().SetString("weaponTwo", "3Shotgun");
  Play(0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    // Both buttons start in the opposite state to the expected one, so a press that left either of
    // them untouched would fail.
    Get("Canvas/btnFocus").SetActive(!c.focus);
    Get("Canvas/btnAutoFire").SetActive(!c.autoFire);
    Store().SetString("weaponOne", c.weapon);  // read when the button is pressed
    Click("Canvas/slot1");
    EXPECT_EQ(Active("Canvas/btnFocus"), c.focus);
    EXPECT_EQ(Active("Canvas/btnAutoFire"), c.autoFire);
    EXPECT_EQ(InHand(), "2Pistol") << "the slot draws the name read when the level started";
  }
  EXPECT_FALSE(LevelManagerScript::instance.Last(*engine)->isAutoFiring) << "the assault sniper switched to tap fire";

  Store().SetString("weaponTwo", "7GatlingGun");
  Click("Canvas/slot2");
  EXPECT_FALSE(Active("Canvas/btnFocus"));
  EXPECT_EQ(InHand(), "3Shotgun");
  EXPECT_EQ(Label("Canvas/equipName"), "SHOTGUN");
}

TEST_F(CombatTest, WeaponPanelPausesUnlocksOwnedWeaponsAndDrawsHalfASecondAfterResuming) {
  for (const char* key : kGunFlags) Store().SetInt(key, 0);
  Store().SetInt("isGatling", 1);
  Play(0, 0);
  Seconds(0.5);
  auto& painHud = *player->GetComponent<PainHud>();
  // Opening the panel stops game time and fits each weapon button to its ownership key: number 7
  // can be pressed and has no lock, number 1 cannot and shows one.
  Click("Canvas/btnWeapons");
  EXPECT_EQ(engine->GetTime().timeScale, 0);
  EXPECT_TRUE(Active("Canvas/weaponPanel"));
  EXPECT_TRUE(Logged("Vector:0"));
  EXPECT_FALSE(painHud.drawEnabled);
  EXPECT_TRUE(Get("Canvas/weaponPanel/weapon7").GetComponent<Button>()->interactable);
  EXPECT_FALSE(Active("Canvas/weaponPanel/weapon7/lock"));
  EXPECT_FALSE(Get("Canvas/weaponPanel/weapon1").GetComponent<Button>()->interactable);
  EXPECT_TRUE(Active("Canvas/weaponPanel/weapon1/lock"));
  Frames(30);  // paused: nothing moves on
  EXPECT_EQ(InHand(), "2Pistol");

  Click("Canvas/weaponPanel/weapon7");
  EXPECT_EQ(engine->GetTime().timeScale, 1);
  EXPECT_FALSE(Active("Canvas/weaponPanel"));
  EXPECT_FALSE(Active("Canvas/btnFocus"));
  EXPECT_TRUE(painHud.drawEnabled);
  // The draw waits for 0.5 s of game time after the choice. At 0.4 s the pistol is still in hand;
  // a further 0.2 s makes 0.6 s, past the wait.
  Seconds(0.4);
  EXPECT_EQ(InHand(), "2Pistol") << "not before half a second of game time";
  Seconds(0.2);
  EXPECT_EQ(InHand(), Switcher().weaponNameArray[7]);
  EXPECT_EQ(Switcher().wID, 0) << "the panel does not move the walk";

  Click("Canvas/btnWeapons");
  Click("Canvas/weaponPanel/weapon0");
  EXPECT_TRUE(Active("Canvas/btnFocus")) << "any other weapon shows the focus button again";
}

TEST_F(CombatTest, MeleeLevelStartsWithoutFocusAndGrenadeAndShowsOnlyMeleeWeaponsInThePanel) {
  Play(2, 10);
  EXPECT_EQ(InHand(), "1Knife");
  EXPECT_EQ(Store().GetInt("isAutoFire"), 0);
  EXPECT_FALSE(Active("Canvas/btnFocus"));
  EXPECT_FALSE(Active("Canvas/grenade"));
  EXPECT_TRUE(Active("Canvas/daggerGrenade"));
  // The crosshair holder starts after the switcher in this scene: the knife still hides it.
  EXPECT_FALSE(Get("Canvas/crosshair").GetComponent<Image>()->Enabled());
  EXPECT_EQ(Label("Canvas/equipName"), "KNIFE");
  Click("Canvas/btnWeapons");
  // The panel is sampled with one weapon from each side: number 9 is offered in this mode and
  // number 3 is hidden.
  EXPECT_TRUE(Active("Canvas/weaponPanel/weapon9"));
  EXPECT_FALSE(Active("Canvas/weaponPanel/weapon3"));
}

// The order of the rows matters. The second knife follows weapons with a crosshair, so it has to
// hide it again, and the throw comes last, so that what it leaves alone is the knife's state: the
// label KNIFE and no crosshair.
TEST_F(CombatTest, EveryDrawWritesTheLabelShowsTheCrosshairAndSetsTheTrackingReach) {
  Play(0, 0);
  auto& tracker = *player->GetComponent<CrosshairTracker>();
  auto& crosshair = *Get("Canvas/crosshair").GetComponent<Image>();
  struct Case {
    const char* weapon;
    const char* label;  // nullptr: unchanged
    bool crosshairDrawn;
    float reach;
  } cases[] = {
      {"1Knife", "KNIFE", false, 1.25f},
      {"2Pistol", "PISTOL", true, -1},
      {"4AssaultRifle", "ASSAULT RIFLE", true, -1},
      {"3Shotgun", "SHOTGUN", true, -1},
      {"11GrenadeLauncherGun123", "GRENADE LAUNCHER", true, -1},
      {"1Knife", "KNIFE", false, 1.25f},
      {"5GrenadeThrow", nullptr, false, 0},  // a throw leaves label and crosshair as they were
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    // Read before the draw, as it is the expected text for a row without a label of its own.
    const std::string before = Label("Canvas/equipName");
    ASSERT_TRUE(Weapons().SetWeapon(c.weapon));
    Frame();
    EXPECT_EQ(Label("Canvas/equipName"), c.label ? std::string(c.label) : before);
    EXPECT_EQ(crosshair.Enabled(), c.crosshairDrawn);
    EXPECT_FLOAT_EQ(tracker.ReachFor(c.weapon), c.reach);
    EXPECT_EQ(ToGetActiveWeaponStatus::instance.Last(*engine)->activeWeaponName, c.weapon);
  }
}

TEST_F(CombatTest, CrosshairPictureFollowsTheWeaponNumber) {
  Play(0, 0);
  EXPECT_EQ(Sprite("Canvas/crosshair"), "cross_idle");
  auto& handler = *Get("Canvas/crosshair").GetComponent<CrossHairHandler>();
  handler.SetWeaponOffCrossHair(2);
  EXPECT_EQ(Sprite("Canvas/crosshair"), "cross_2");
  // A number without a picture keeps the last good one, here that of number 2, and a repeat of the
  // same number adds no second log line.
  handler.SetWeaponOffCrossHair(9);
  handler.SetWeaponOffCrossHair(9);
  EXPECT_EQ(Sprite("Canvas/crosshair"), "cross_2");
  EXPECT_EQ(LoggedCount("CrossHairHandler.idleCrossHair: no picture 9"), 1);
}

TEST_F(CombatTest, PlayerStartsWithOneAssaultRifleAndOnePistolItem) {
  Play(0, 0);
  auto& inventory = *player->GetComponent<PlayerInventory>();
  EXPECT_EQ(inventory.Count("AssaultRifle01"), 1);
  EXPECT_EQ(inventory.Count("Pistol01"), 1);
  EXPECT_EQ(inventory.items.size(), 2u);
  // One give per cap of the type: a second cap of pistols makes room for a second one.
  inventory.itemCaps.push_back({"Pistol01", 1});
  // The start has already given one pistol. With two caps of 1 in the list the call may bring the
  // total to 2 and no further.
  player->GetComponent<AssignWeaponHandlerScript>()->AddWeapon("Pistol01");
  EXPECT_EQ(inventory.Count("Pistol01"), 2);
  player->GetComponent<AssignWeaponHandlerScript>()->AddWeapon("Shotgun01");
  EXPECT_EQ(inventory.Count("Shotgun01"), 0) << "no cap, nothing given";
  // An unknown weapon name maps to an empty item type and not to a default one.
  EXPECT_EQ(AssignWeaponHandlerScript::ItemTypeOf("gatlingGun"), "GatlingGun01");
  EXPECT_EQ(AssignWeaponHandlerScript::ItemTypeOf("rocket"), "");
}

// The button changes when the view meets something: the grenade shows it, while a wall or the
// floor hides it. A look that meets nothing changes nothing, which is why the sky leaves it on.
TEST_F(CombatTest, LookingAtASmokeGrenadeOffersItsPickUp) {
  Play(0, 0);
  auto& pickUp = *player->GetComponent<GunPickUp>();
  LookAt(Get("SmokeGrenade").Position());
  Frames(30);
  EXPECT_TRUE(Active("Canvas/pickButton"));
  EXPECT_EQ(pickUp.guns.size(), 1u) << "listed once, however long it is looked at";

  LookAt({0, 80, 30});  // the sky: the button stays
  Frames(3);
  EXPECT_TRUE(Active("Canvas/pickButton"));

  LookAt(Get("Wall").Position());
  Frames(3);
  EXPECT_FALSE(Active("Canvas/pickButton"));

  LookAt(Get("SmokeGrenade").Position());
  Frames(3);
  // The button has to be back before the floor is tried; otherwise the check that it is hidden
  // would pass on the state the wall left behind.
  ASSERT_TRUE(Active("Canvas/pickButton"));
  LookAt({0, 0, 4});  // the floor, level geometry
  Frames(3);
  EXPECT_FALSE(Active("Canvas/pickButton"));

  LookAt(Get("SmokeGrenade").Position());
  Frames(3);
  Click("Canvas/pickButton");
  EXPECT_FALSE(Active("SmokeGrenade"));
  EXPECT_TRUE(player->GetComponent<AudioSource>()->IsClipPlaying());
  // Without a live controller the pick-up still runs to its end: the grenade disappears and the
  // clip plays, and the absence is logged once.
  EXPECT_EQ(LoggedCount("GunPickUp: no live GranadeController"), 1);
}

// The animation calls the operations by the names its model's class gives them; a step
// without a clip is reported once under those names.
TEST_F(CombatTest, ReloadAnimationEventsPlayTheirClipsOnTheWeaponSource) {
  Play(0, 0);
  auto& effect = *Get("WeaponSource").GetComponent<ReloadSoundEffect>();
  auto& source = *Get("WeaponSource").GetComponent<AudioSource>();
  ASSERT_EQ(effect.Class().name, "GatlingReloadingEffect");
  // Calls go through the class's operation table by name, as an animation event does. The
  // assertion returns from this lambda alone: it keeps a null entry from being called, but the
  // test itself goes on.
  auto call = [&](const char* op) {
    std::string error;
    const OpInfo* info = effect.Class().FindOp(op);
    ASSERT_NE(info, nullptr) << op;
    EXPECT_TRUE(info->call(effect, {}, error)) << error;
  };
  call("Open");
  call("Lock");
  call("Ready");
  EXPECT_EQ(source.OneShotCount(), 3u);

  // The field named last holds the clip that the Lock step plays, though the log calls it lock_.
  // With it empty, two more calls leave the count at 3 and share one log line.
  effect.last.clear();
  call("Lock");
  call("Lock");
  EXPECT_EQ(source.OneShotCount(), 3u);
  EXPECT_EQ(LoggedCount("GatlingReloadingEffect.lock_: no clip set; nothing played"), 1);
}

}  // namespace outpost::test
