// The armoury panels inside the real main menu, driven by a console script the way the
// acceptance scripts drive the game: consent, then the shop, the loadout, the characters,
// the bonus and the calendar with the device clock moved on.
#include <gtest/gtest.h>

#include <sstream>

#include "game/GameClasses.h"
#include "game/armoury/InventoryHandler.h"
#include "game/armoury/PlayerSelcetion.h"
#include "game/core/UserStatsHolder.h"
#include "platform/PlatformModules.h"
#include "platform/console/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/AdsService.h"
#include "platform/services/Analytics.h"
#include "platform/services/LocalNotifications.h"

namespace outpost::test {
namespace {

// The steps share one save and build on each other, so a changed price or reward shifts the later
// cash checks. Cash starts at 500 and is set to 2000; the shotgun takes 1500, leaving 500. The
// grenades take 500, and the video adds 1000, giving 1000. It is set to 2000 again for the
// character, which leaves 0. The bonus then makes 1000, the first calendar day 1500, and the
// second day's 700 makes 2200. The second bonus is offered but not claimed.
constexpr const char* kScript = R"(
expect get scene == Consent
click Yes
frames 2
expect get scene == MainMenu
expect get pref currentCash == 500

# The shop opens on the equipped MP5; the shotgun costs more than the starting cash.
click BtnArmoury
frames 1
expect get text inventorySelectionPanel/name == "MP5"
expect get text SelectEquipedWeapon/label == "EQUIPED"
click OnWeaponClick(2)
expect get text BtnBuy/label == "1500"
click BtnBuy
expect get active inventorySelectionPanel/dialog == true
expect get pref isShotGun == 0
click CloseDialog
set pref currentCash int 2000
click BtnBuy
expect get pref currentCash == 500
expect get pref isShotGun == 1
click SelectEquipedWeapon
expect get pref EW == 2
expect get text SelectEquipedWeapon/label == "EQUIPED"
click OnWeaponClick(9)
click BtnBuy
expect get pref GrenadeCounter == 9
wait 0.5
expect get text grenadeTag/grenadeCounter == "9"

# A rewarded video for cash; the menu scene starts the ad service when the offer shows.
wait 2.1
click inventorySelectionPanel/ShowRewardedVideo
wait 1
expect get pref currentCash == 1000
expect get text inventorySelectionPanel/currentCash == "1000"

# Loadout: slot two takes the Gatling gun, once it is owned.
set pref isGatling int 1
click OpenLoadout
frames 1
expect get text eqiupWeaponOneText == "PISTOL"
click SelectedWeaponSlot(2)
click BtnEquipWeapon(7GatlingGun)
expect get pref weaponTwo == "7GatlingGun"
expect get field UserStatsHolder.selectedWeaponTwoName == "7GatlingGun"
click CloseLoadout
click BtnOnBack

# Characters: buy and equip the second one.
set pref currentCash int 2000
click BtnCharacters
frames 1
click WeaponClick(1)
expect get text WeaponPrice == "2000"
click BuyWeapon
expect get pref WPrice1 == 0
expect get pref currentCash == 0
click Equip
expect get pref Equiped == 1
expect get field UserStatsHolder.modeID == 0
click BtnOnBack

# The bonus once a day (1000 cash), the calendar days in order.
expect get text Bonus/t == "Claim Now!"
click Bonus
frames 1
expect get text Bonus/t == "23:59:59"
expect get pref currentCash == 1000
click OnDailyRewrRd
frames 1
click Claim
expect get pref currentCash == 1500
expect get pref Days == 1
clock advance 24
frames 2
expect get text Bonus/t == "Claim Now!"
click Claim
expect get pref currentCash == 2200
expect get text panelReward/textReward == "You got 700 coins!"
click CloseDailyReward
expect get active mmPanel == true
)";

// The inner block destroys the console and the engine before the log echo is switched back on, so
// shutdown lines stay quiet too.
TEST(MenuArmouryScript, ShopLoadoutCharactersBonusAndCalendarInTheRealMenu) {
  RegisterGameClasses();
  DebugLog().SetEchoToStderr(false);
  {
    EngineConfig cfg;
    // A fixed noon start keeps the bonus countdown and the calendar independent of the machine's
    // date. The script's 24-hour advance then lands exactly on the next day's claim.
    cfg.clockStart = DeviceClock::FromCivil(2026, 12, 1, 12, 0, 0);
    Engine engine(cfg);
    // The modules must be in place before the start scene loads, since its objects use services
    // such as ads.
    InstallPlatformModules(engine);
    std::ostringstream out;
    Console console(engine, out);
    ASSERT_TRUE(console.LoadStartScene("")) << out.str();
    // The console's output is attached to the failure message, which shows the script line that
    // went wrong.
    EXPECT_EQ(console.RunScript(kScript, "armoury-menu"), Console::kOk) << out.str();
    EXPECT_EQ(console.ExpectsFailed(), 0);
    // The count equals the number of expect lines in kScript, so adding or removing one there
    // means changing it here.
    EXPECT_EQ(console.ExpectsChecked(), 33) << "every line ran";
  }
  DebugLog().SetEchoToStderr(true);
}

}  // namespace
}  // namespace outpost::test
