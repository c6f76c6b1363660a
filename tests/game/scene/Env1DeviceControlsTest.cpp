// The town level played with keys, a mouse and a pad, through the input service the device
// layer feeds: the look turns at the stored sensitivity, the menu's fire mode is the level's,
// Esc pauses and resumes, the number keys, Q and G press the level's own controls, a panel
// lets the pointer go and dims the view, and the touch-only controls give way to the keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/core/ControlSettings.h"
#include "game/core/MainMenuMemory.h"
#include "game/level/DeviceControls.h"
#include "game/level/LevelManagerScript.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/fps/FpsPlayer.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "platform/fps/ShotTrace.h"
#include "platform/fps/WeaponHolder.h"
#include "platform/input/Input.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/Text.h"
#include "tests/game/GameSceneTest.h"

namespace outpost::test {
namespace {

class Env1DeviceControls : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    StartEngine();
  }
  bool Play(int mode = 0, int level = 1) {
    MenuSelection(mode, level).WeaponEquipedlID = 4;
    engine->Get<MainMenuMemory>().lastID = level;
    if (!engine->Scenes().LoadSceneNow("Env_1")) {
      ADD_FAILURE() << engine->Scenes().LastLoadError();
      return false;
    }
    Seconds(0.7);
    SkipStagedIntro();
    return true;
  }
  Input& In() { return engine->Get<Input>(); }
  SettingsStore& Store() { return engine->Store(); }
  // A key pressed for one frame and let go the next, as a player taps it.
  void Tap(const char* key) {
    In().KeyDown(key);
    Frame();
    In().KeyUp(key);
    Frame();
  }
  FpsPlayer& Look() { return *Get("Player").GetComponent<FpsPlayer>(); }
  WeaponHolder& Weapons() { return *Get("Player").GetComponent<WeaponHolder>(); }
  DeviceControls& Controls() { return *Get("LevelManager").GetComponent<DeviceControls>(); }
};

// 100 window pixels of mouse movement are 200 look units: at the first-run sensitivity 0.25
// that is 10 degrees, 0.1 degree a pixel, from the first frame of the level; invert-Y turns
// upward movement down.
TEST_F(Env1DeviceControls, TheLookTurnsAtTheStoredSensitivityAndInvertYFromTheStart) {
  struct Case {
    float sensitivity;
    int invert;
    float yaw, pitch;  // degrees turned by 100 px right and 50 px up
  };
  for (const Case& c : {Case{0.25f, 0, 10, 5}, Case{0.5f, 1, 20, -10}}) {
    SCOPED_TRACE(c.sensitivity);
    StartEngine();
    Store().SetFloat("isSensivity", c.sensitivity);
    Store().SetInt(kInvertYKey, c.invert);
    ASSERT_TRUE(Play());
    const float yaw = Look().yaw, pitch = Look().pitch;
    In().AddAxisDelta("Mouse X", 200);
    In().AddAxisDelta("Mouse Y", 100);
    Frame();
    EXPECT_NEAR(std::remainder(Look().yaw - yaw, 360.0f), c.yaw, 1e-3);
    EXPECT_NEAR(Look().pitch - pitch, c.pitch, 1e-3);
  }
}

// The menu's AUTO FIRE decides how the level starts, and the level stores what it uses.
TEST_F(Env1DeviceControls, TheMenusFireModeIsTheLevelsStartMode) {
  for (int menu : {0, 1}) {
    SCOPED_TRACE(menu);
    StartEngine();
    Store().SetInt("isAutoFire", menu);
    ASSERT_TRUE(Play());
    LevelManagerScript& shell = *Get("LevelManager").GetComponent<LevelManagerScript>();
    EXPECT_EQ(shell.isAutoFiring, menu == 1);
    EXPECT_EQ(Store().GetInt("isAutoFire"), menu);
    EXPECT_EQ(Active("Canvas/HUD/Controls/fireMode/on"), menu == 1);
    EXPECT_EQ(Active("Canvas/HUD/Controls/fireMode/off"), menu == 0);
  }
}

// Esc opens the pause menu on a frozen game, where the soldiers cannot hurt the player; Esc
// again resumes. The pointer is wanted for looking only while play runs.
TEST_F(Env1DeviceControls, EscPausesAndResumesAndThePointerGoesFreeWhilePaused) {
  ASSERT_TRUE(Play());
  EXPECT_TRUE(In().PointerCaptureWanted());
  Tap("Escape");
  EXPECT_TRUE(Active("Canvas/PauseMenu"));
  EXPECT_TRUE(Active("Canvas/PauseMenuShade")) << "the view is dimmed behind the menu";
  EXPECT_EQ(engine->GetTime().timeScale, 0.0f);
  EXPECT_FALSE(In().PointerCaptureWanted());
  auto* health = Get("Player").GetComponent<PlayerDamageHandler>();
  const float before = health->CurrentHealth;
  Seconds(5);
  EXPECT_EQ(health->CurrentHealth, before) << "nothing happens to a paused player";
  Tap("Escape");
  EXPECT_EQ(engine->GetTime().timeScale, 1.0f);
  EXPECT_TRUE(In().PointerCaptureWanted()) << "looking again during the resume wait";
  Seconds(3.2);
  EXPECT_FALSE(Active("Canvas/PauseMenu"));
  EXPECT_FALSE(Active("Canvas/PauseMenuShade"));
}

// A popup or a result screen lets the pointer go (and dims the view); the keys that act on
// play do nothing meanwhile, and Esc does not open the pause menu over it.
TEST_F(Env1DeviceControls, APanelLetsThePointerGoAndHoldsTheKeys) {
  Store().SetString("weaponOne", "2Pistol");
  Store().SetString("weaponTwo", "4AssaultRifle");
  ASSERT_TRUE(Play());
  const std::string inHand = Weapons().CurrentWeaponName();
  Get("Canvas/MissionComplete").SetActive(true);
  Frame();
  EXPECT_FALSE(In().PointerCaptureWanted());
  EXPECT_TRUE(Active("Canvas/MissionCompleteShade"));
  Tap("2");
  Tap("Escape");
  Seconds(1);
  EXPECT_EQ(Weapons().CurrentWeaponName(), inHand);
  EXPECT_FALSE(Active("Canvas/PauseMenu"));
  Get("Canvas/MissionComplete").SetActive(false);
  Frame();
  EXPECT_TRUE(In().PointerCaptureWanted());
  EXPECT_FALSE(Active("Canvas/MissionCompleteShade"));
}

// 1 and 2 draw the loadout's slots, Q and Z the next and previous owned weapons, G throws a
// grenade through the level's grenade button; a rebound key takes over and is stored for the
// next level.
TEST_F(Env1DeviceControls, NumberKeysQAndGPressTheLevelsControlsAndReboundKeysAreKept) {
  Store().SetString("weaponOne", "2Pistol");
  Store().SetString("weaponTwo", "4AssaultRifle");
  Store().SetInt("EW", 0);  // the pistol in hand; the walk from it passes the Kriss to the shotgun
  Store().SetInt("isShotGun", 1);
  Store().SetInt("GrenadeCounter", 2);  // G throws one from the stock
  ASSERT_TRUE(Play());
  Tap("2");
  Seconds(0.5);
  EXPECT_EQ(Weapons().CurrentWeaponName(), "4AssaultRifle");
  Tap("1");
  Seconds(0.5);
  EXPECT_EQ(Weapons().CurrentWeaponName(), "2Pistol");
  Tap("Q");
  Seconds(0.5);
  EXPECT_EQ(Weapons().CurrentWeaponName(), "3Shotgun") << "Q walks to the next owned weapon";
  Tap("Z");
  Seconds(0.5);
  EXPECT_EQ(Weapons().CurrentWeaponName(), "2Pistol");

  Tap("G");
  EXPECT_TRUE(Weapons().IsThrowing()) << "G pressed the grenade button";

  ASSERT_TRUE(StoreKeyBinding(*engine, "Weapon2", "K"));
  EXPECT_EQ(Store().GetString("key_Weapon2"), "K");
  Seconds(3);
  Tap("K");
  Seconds(0.5);
  EXPECT_EQ(Weapons().CurrentWeaponName(), "4AssaultRifle");

  // The next level reads the stored keys: K is slot 2 there too, and 2 no longer is.
  StartEngine();
  Store().SetString("weaponOne", "2Pistol");
  Store().SetString("weaponTwo", "4AssaultRifle");
  Store().SetString("key_Weapon2", "K");
  ASSERT_TRUE(Play());
  EXPECT_EQ(In().KeyOf("Weapon2"), "K");
  Tap("1");
  Seconds(0.5);
  Tap("2");
  Seconds(0.5);
  EXPECT_EQ(Weapons().CurrentWeaponName(), "2Pistol");
  Tap("K");
  Seconds(0.5);
  EXPECT_EQ(Weapons().CurrentWeaponName(), "4AssaultRifle");
}

// Keys hide the touch stick and fire buttons (out of sight, presses pass through them); the
// first finger brings them back. A player on touch gets no key hint; one who came with the
// mouse sees it at the start, and then it goes.
TEST_F(Env1DeviceControls, TouchControlsGiveWayToKeysAndComeBackAtTheFirstTouch) {
  ASSERT_TRUE(Play());
  EXPECT_FALSE(Active("Canvas/keysHint")) << "a touch player";
  StartEngine();
  In().NoteDevice(InputDevice::MouseKeyboard);  // the menu was clicked with the mouse
  ASSERT_TRUE(Play());
  EXPECT_TRUE(Active("Canvas/keysHint"));
  const std::string hint = Get("Canvas/keysHint").GetComponent<Text>()->text;
  EXPECT_NE(hint.find("WASD move"), std::string::npos) << hint;
  EXPECT_NE(hint.find("ESC pause"), std::string::npos) << hint;
  auto* stick = Get("Canvas/HUD/moveStick").GetComponent<CanvasGroup>();
  auto* fire = Get("Canvas/HUD/Controls/btnFire1").GetComponent<CanvasGroup>();
  ASSERT_NE(stick, nullptr);
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(stick->alpha, 0.0f) << "out of sight from the start for a mouse player";
  In().NoteDevice(InputDevice::Touch);
  Frame();
  EXPECT_EQ(stick->alpha, 1.0f);
  Tap("W");
  EXPECT_EQ(stick->alpha, 0.0f);
  EXPECT_EQ(fire->alpha, 0.0f);
  EXPECT_FALSE(fire->blocksRaycasts);
  In().PointerDown(1, {200, 500});
  Frame();
  In().PointerUp(1, {200, 500});
  Frame();
  EXPECT_EQ(stick->alpha, 1.0f);
  EXPECT_TRUE(fire->blocksRaycasts);
  Seconds(9);
  EXPECT_FALSE(Active("Canvas/keysHint"));
}

// The HUD reads what the player needs: rounds in the magazine and in reserve with a reload
// bar, the level clock (stopped while paused), the pain flash and the side a hit came from.
TEST_F(Env1DeviceControls, HudShowsAmmunitionReloadClockAndWhereAHitCameFrom) {
  ASSERT_TRUE(Play());
  Seconds(1);  // the start weapon is drawn
  WeaponAmmo* ammo = Weapons().AmmoOf(Weapons().CurrentWeaponName());
  ASSERT_NE(ammo, nullptr);
  const WeaponDefinition* def = Weapons().CurrentDefinition();
  ASSERT_GT(def->magazine, 3);
  ammo->inMagazine = 3;
  const int reserve = ammo->reserve;
  Frame();
  EXPECT_EQ(Label("Canvas/HUD/ammo/value"), "3 / " + std::to_string(reserve));
  EXPECT_FALSE(Active("Canvas/HUD/ammo/reload"));
  Tap("R");
  EXPECT_TRUE(Active("Canvas/HUD/ammo/reload"));
  Seconds(def->reloadTime * 0.5);
  const float half = Get("Canvas/HUD/ammo/reload/bar").GetComponent<Image>()->fillAmount;
  EXPECT_GT(half, 0.3f);
  EXPECT_LT(half, 0.8f);
  Seconds(def->reloadTime * 0.5 + 0.1);
  EXPECT_FALSE(Active("Canvas/HUD/ammo/reload"));
  const int moved = std::min(def->magazine - 3, reserve);
  EXPECT_EQ(Label("Canvas/HUD/ammo/value"),
            std::to_string(3 + moved) + " / " + std::to_string(reserve - moved));

  Seconds(2);
  const std::string clock = Label("Canvas/HUD/clock/value");
  EXPECT_EQ(clock.substr(0, 3), "0:0") << clock;
  Tap("Escape");
  Seconds(3);
  EXPECT_EQ(Label("Canvas/HUD/clock/value"), clock) << "the clock stops while paused";
  Tap("Escape");
  Seconds(3.5);

  // A shot from the player's right hurts: the veil flashes and the right mark shows, then fades.
  Entity& player = Get("Player");
  const float yaw = Look().yaw * 3.14159265f / 180;
  const Vec3 at = player.Position();
  const Vec3 right{std::cos(yaw), 0, -std::sin(yaw)};
  RecordShot(*engine, at + right * 12.0f + Vec3{0, 1.5f, 0}, at + Vec3{0, 1.2f, 0}, nullptr, true);
  player.GetComponent<PlayerDamageHandler>()->Damage(10);
  Frame();
  auto markAlpha = [&](const char* side) {
    return Get(std::string("Canvas/HUD/damage/mark_") + side).GetComponent<Image>()->color.a;
  };
  EXPECT_GT(markAlpha("right"), 0.9f);
  EXPECT_EQ(markAlpha("left"), 0.0f);
  EXPECT_EQ(markAlpha("front"), 0.0f);
  EXPECT_GT(Get("Canvas/HUD/damage/flash").GetComponent<Image>()->color.a, 0.0f);
  Seconds(1.5);
  EXPECT_EQ(markAlpha("right"), 0.0f);
}

// No control or read-out of the HUD lies in the middle of the screen, where the player aims
// and looks (768 x 360 reference px round the crosshair: RELOAD and the grenade stood there),
// whichever of them a mode or a weapon shows.
TEST_F(Env1DeviceControls, TheCrosshairAreaStaysClear) {
  ASSERT_TRUE(Play());
  const ScreenRectPx aim{640 - 384, 360 - 180, 768, 360};
  std::vector<Entity*> stack{&Get("Canvas/HUD")};
  int checked = 0;
  while (!stack.empty()) {
    Entity* e = stack.back();
    stack.pop_back();
    for (auto& child : e->Children()) stack.push_back(child.get());
    if (!e->GetComponent<Selectable>() && !e->GetComponent<Text>()) continue;
    ScreenRectPx r = e->GetComponent<UiRect>()->ScreenRect();
    if (r.w * r.h >= 0.5f * 1280 * 720) continue;  // a layout frame
    ++checked;
    const bool apart = r.x + r.w <= aim.x || aim.x + aim.w <= r.x || r.y + r.h <= aim.y || aim.y + aim.h <= r.y;
    EXPECT_TRUE(apart) << e->Path() << " lies in the aiming area";
  }
  EXPECT_GT(checked, 15);
}

// Free mode ends on its own result panel; the mission failed screen stays shut under it.
TEST_F(Env1DeviceControls, FreeModeEndsOnItsPanelAlone) {
  ASSERT_TRUE(Play(4));
  Get("Player").GetComponent<PlayerDamageHandler>()->CurrentHealth = 0;
  Seconds(0.5);
  if (Active("Canvas/lowHealthOffer")) {
    ASSERT_TRUE(Get("Canvas/lowHealthOffer/buttons/no").GetComponent<Button>()->Press());
  }
  Seconds(3);
  EXPECT_TRUE(Active("Canvas/FreeMode"));
  EXPECT_FALSE(Active("Canvas/MissionFailed"));
  EXPECT_TRUE(Active("Canvas/FreeModeShade"));
  EXPECT_FALSE(In().PointerCaptureWanted());
}

}  // namespace
}  // namespace outpost::test
