// The touch layout screen as a player uses it, from the menu's controls screen and the
// level's pause menu: press a control and drag it, size and fade it with the sliders, reset,
// mirror, switch slots; edits that leave a control off the screen, over another or too small
// are undone with a message; the stored layout is what the level's HUD plays, and a broken
// one falls back to the default with a notice.
#include <gtest/gtest.h>

#include <string>

#include "game/core/MainMenuMemory.h"
#include "game/core/TouchLayout.h"
#include "game/core/TouchLayoutEditor.h"
#include "game/level/TouchLayoutApplier.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScreen.h"
#include "tests/game/GameSceneTest.h"

namespace outpost::test {
namespace {

constexpr const char* kMenuScreen = "TouchLayoutCanvas/touchLayoutPanel";
constexpr const char* kLevelScreen = "Canvas/touchLayoutPanel";

class TouchLayoutTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    StartEngine();
  }
  // The menu's controls screen, then its TOUCH LAYOUT button.
  void OpenFromMenu() {
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("MainMenu")) << engine->Scenes().LastLoadError();
    Frames(3);
    Get("Canvas/settingsPanel").SetActive(true);
    Click("Canvas/settingsPanel/BtnControls");
    Frame();
    Click("Canvas/controlsPanel/BtnTouchLayout");
    Frame();
    screen = kMenuScreen;
    ASSERT_TRUE(Active(screen));
  }
  bool PlayLevel() {
    MenuSelection(0, 1).WeaponEquipedlID = 4;
    engine->Get<MainMenuMemory>().lastID = 1;
    if (!engine->Scenes().LoadSceneNow("Env_1")) {
      ADD_FAILURE() << engine->Scenes().LastLoadError();
      return false;
    }
    Seconds(0.7);
    SkipStagedIntro();
    return true;
  }

  std::string Preview(const std::string& id) { return screen + "/preview/" + id; }
  ScreenRectPx RectOf(const std::string& path) { return Get(path).GetComponent<UiRect>()->ScreenRect(); }
  std::string Message() { return Label(screen + "/tools/message"); }
  // A finger pressed on the control, moved by `by` in three steps, lifted.
  void Drag(const std::string& id, Vec2 by) {
    Input& in = engine->Get<Input>();
    const Vec2 from = RectOf(Preview(id)).Center();
    in.PointerDown(1, from);
    Frame();
    for (int i = 1; i <= 3; ++i) {
      in.PointerMove(1, from + by * (static_cast<float>(i) / 3));
      Frame();
      if (i == 1) midway = RectOf(Preview(id));
    }
    in.PointerUp(1, from + by);
    Frame();
  }
  void Slide(const std::string& slider, float value) {
    Get(screen + "/tools/" + slider).GetComponent<Slider>()->SetValue(value);
    Frame();
  }
  std::string Stored(int slot = 1) { return Store().GetString(TouchLayout::SlotKey(slot)); }

  std::string screen;
  ScreenRectPx midway{};  // the dragged control's rect a third of the way
};

// A dragged control lands where the finger lifts and is stored; a drop over another control,
// off the screen or into the aiming area is undone with the reason and stores nothing.
TEST_F(TouchLayoutTest, DraggingMovesAControlAndRefusesPlacesThatCannotBePlayed) {
  OpenFromMenu();
  const ScreenRectPx stick = RectOf(Preview("stick"));
  Drag("stick", {0, 40});
  EXPECT_NEAR(RectOf(Preview("stick")).x, stick.x, 0.01f);
  EXPECT_NEAR(RectOf(Preview("stick")).y, stick.y + 40, 0.01f);
  EXPECT_NEAR(midway.y, stick.y + 40.0f / 3, 0.01f);  // it followed the finger
  EXPECT_EQ(Label(screen + "/tools/picked"), "MOVE STICK");
  EXPECT_EQ(Message(), "");
  const std::string stored = Stored();
  ASSERT_FALSE(stored.empty());

  const ScreenRectPx aim = RectOf(Preview("aim")), reload = RectOf(Preview("reload"));
  struct Refused {
    const char* id;
    Vec2 by;
    const char* message;
  };
  const Refused refused[] = {
      {"reload",
       {aim.Center().x - reload.Center().x, aim.Center().y - reload.Center().y},
       "Cannot move there: RELOAD is over AIM"},
      {"stick", {-stick.x - 60, 40}, "Cannot move there: MOVE STICK is off the screen"},
      {"medkit", {-400, -60}, "Cannot move there: MED KIT is over THE AIMING AREA"},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.id);
    const ScreenRectPx before = RectOf(Preview(r.id));
    Drag(r.id, r.by);
    EXPECT_EQ(Message(), r.message);
    EXPECT_EQ(RectOf(Preview(r.id)), before);
    EXPECT_EQ(Stored(), stored);
  }
}

// The size slider scales the picked control round its centre, but never below 7 mm or over
// a neighbour; the opacity slider fades its face and label.
TEST_F(TouchLayoutTest, SlidersResizeAndFadeThePickedControl) {
  OpenFromMenu();
  Drag("stick", {0, 0});  // a press picks it
  const ScreenRectPx stick = RectOf(Preview("stick"));
  Slide("size", 0.8f);
  ScreenRectPx r = RectOf(Preview("stick"));
  EXPECT_NEAR(r.w, stick.w * 0.8f, 0.01f);
  EXPECT_NEAR(r.Center().x, stick.Center().x, 0.01f);
  Slide("opacity", 0.5f);
  const float face = Get(Preview("stick")).GetComponent<Image>()->color.a;

  Drag("reload", {0, 0});
  EXPECT_FLOAT_EQ(Get(screen + "/tools/size").GetComponent<Slider>()->value, 1);  // the sliders show the pick
  Slide("size", 0.6f);                                                            // 58 px: under 7 mm
  EXPECT_EQ(Message(), "Cannot resize: RELOAD is too small to touch");
  EXPECT_FLOAT_EQ(Get(screen + "/tools/size").GetComponent<Slider>()->value, 1);
  Slide("size", 1.6f);  // beyond the screen's edge and over the aim button beside it
  EXPECT_EQ(Message().rfind("Cannot resize: RELOAD is ", 0), 0u) << Message();

  // What was accepted is what the store keeps.
  TouchLayout stored;
  std::string why;
  ASSERT_TRUE(
      TouchLayout::Decode(Stored(), engine->Objects().FindComponent<TouchLayoutEditor>(true)->Layout(), stored, why))
      << why;
  EXPECT_NEAR(stored.Find("stick")->size.x, stick.w * 0.8f, 0.01f);
  EXPECT_FLOAT_EQ(stored.Find("stick")->opacity, 0.5f);
  EXPECT_FLOAT_EQ(stored.Find("reload")->size.x, RectOf(Preview("reload")).w);
  EXPECT_GT(face, 0);
  EXPECT_LT(face, 0.2f);  // the ring's own faint tint, halved
}

// RESET brings the default back in one tap; MIRROR swaps the hands; each of three slots keeps
// its own layout and the one in play is stored.
TEST_F(TouchLayoutTest, ResetMirrorAndSlots) {
  OpenFromMenu();
  const ScreenRectPx stick = RectOf(Preview("stick")), fire = RectOf(Preview("fire1"));
  const ScreenRectPx frame = RectOf(screen + "/preview");
  Click(screen + "/tools/BtnMirror");
  Frame();
  EXPECT_EQ(Message(), "Mirrored");
  EXPECT_NEAR(RectOf(Preview("stick")).Center().x, frame.x + frame.w - (stick.Center().x - frame.x), 0.01f);
  EXPECT_LT(RectOf(Preview("fire1")).Center().x, frame.x + frame.w / 2);
  EXPECT_NEAR(RectOf(Preview("fire1")).y, fire.y, 0.01f);
  const std::string mirrored = Stored();

  Click(screen + "/tools/slot2");
  Frame();
  EXPECT_EQ(Store().GetInt(TouchLayout::kSlotKey), 2);
  EXPECT_EQ(RectOf(Preview("stick")), stick);  // a slot never used holds the default
  EXPECT_TRUE(Active(screen + "/tools/slot2/selected"));
  EXPECT_FALSE(Active(screen + "/tools/slot1/selected"));
  Drag("stick", {0, 40});
  EXPECT_FALSE(Stored(2).empty());
  EXPECT_EQ(Stored(1), mirrored);

  Click(screen + "/tools/slot1");
  Frame();
  EXPECT_LT(RectOf(Preview("fire1")).Center().x, frame.x + frame.w / 2);
  Click(screen + "/tools/BtnReset");
  Frame();
  EXPECT_EQ(RectOf(Preview("stick")), stick);
  EXPECT_EQ(RectOf(Preview("fire1")), fire);
  EXPECT_EQ(Message(), "The default layout is back");
}

// A stored layout that cannot be read, or holds places no screen could play, opens as the
// default with a message; the same in a level leaves the HUD as the scene puts it and shows
// the notice.
TEST_F(TouchLayoutTest, ABrokenStoredLayoutFallsBackToTheDefault) {
  const char* broken[] = {
      "{\"version\":1,\"controls\":[",  // cut short
      "{\"version\":1,\"controls\":[{\"id\":\"jetpack\",\"anchor\":[0,0],\"offset\":[0,0],\"size\":[90,90],\"opacity\":"
      "1}]}",
      "{\"version\":1,\"controls\":[{\"id\":\"fire1\",\"anchor\":[1,0],\"offset\":[-55,300],\"size\":[90,90],"
      "\"opacity\":1}]}",  // on RELOAD
      "{\"version\":1,\"controls\":[{\"id\":\"aim\",\"anchor\":[0.3,0],\"offset\":[0,0],\"size\":[90,90],\"opacity\":1}"
      "]}",
      "{\"version\":1,\"controls\":[{\"id\":\"aim\",\"anchor\":[1,0],\"offset\":[-160,300],\"size\":[90,90],"
      "\"opacity\":0}]}",
      "{\"version\":2,\"controls\":[]}",
  };
  for (const char* text : broken) {
    SCOPED_TRACE(text);
    StartEngine();
    Store().SetString(TouchLayout::SlotKey(1), text);
    ASSERT_TRUE(PlayLevel());
    auto* applier = engine->Objects().FindComponent<TouchLayoutApplier>(true);
    ASSERT_NE(applier, nullptr);
    EXPECT_TRUE(applier->UsingDefault());
    EXPECT_TRUE(Active("Canvas/layoutNotice"));
    EXPECT_NE(Label("Canvas/layoutNotice/text").find("The default layout is on."), std::string::npos);
    const ScreenRectPx fire = RectOf("Canvas/HUD/Controls/btnFire1"), reload = RectOf("Canvas/HUD/Controls/btnReload");
    EXPECT_TRUE(fire.x + fire.w <= reload.x + 0.5f || fire.y >= reload.y + reload.h - 0.5f);

    OpenFromMenu();
    EXPECT_NE(Message().find("the default layout is shown"), std::string::npos) << Message();
  }
  // The notice goes after a while of real time.
  StartEngine();
  Store().SetString(TouchLayout::SlotKey(1), "nonsense");
  ASSERT_TRUE(PlayLevel());
  Seconds(TouchLayoutApplier::kNoticeSeconds + 0.5);
  EXPECT_FALSE(Active("Canvas/layoutNotice"));
}

// What the player arranges in the menu is what the level plays with, on whatever screen: a
// moved control, a faded one, a mirrored stick (the right half of the screen then moves).
TEST_F(TouchLayoutTest, TheStoredLayoutReachesTheLevelsHud) {
  OpenFromMenu();
  Click(screen + "/tools/BtnMirror");
  Drag("reload", {205, 0});  // from the left edge to the gap before the aiming area
  EXPECT_EQ(Message(), "");
  const ScreenRectPx frame = RectOf(screen + "/preview");
  const ScreenRectPx reload = RectOf(Preview("reload"));
  Drag("reload", {0, 0});
  Slide("opacity", 0.4f);

  ASSERT_TRUE(PlayLevel());
  auto* applier = engine->Objects().FindComponent<TouchLayoutApplier>(true);
  EXPECT_FALSE(applier->UsingDefault());
  EXPECT_FALSE(Active("Canvas/layoutNotice"));
  const ScreenRectPx hud = RectOf("Canvas/HUD/Controls/btnReload");
  EXPECT_NEAR(hud.x, reload.x, 0.01f);
  EXPECT_NEAR(hud.y, reload.y, 0.01f);
  EXPECT_GT(RectOf("Canvas/HUD/moveStick").Center().x, frame.w / 2);
  EXPECT_TRUE(engine->Get<Input>().StickOnRight());
  EXPECT_EQ(Label("Canvas/controlsHint"), "Drag right to move, left to look");
  EXPECT_NEAR(Get("Canvas/HUD/Controls/btnReload/label").GetComponent<Text>()->color.a, 0.4f, 0.01f);

  // A wider phone keeps the mirrored controls at their edges.
  engine->Get<UiScreen>().SetWindow(2340, 1080);
  const ScreenRectPx safe = engine->Get<UiScreen>().SafeArea();
  const ScreenRectPx wide = RectOf("Canvas/HUD/Controls/btnReload");
  EXPECT_NEAR(wide.x, reload.x, 0.01f);  // held to the left edge now
  const ScreenRectPx fire = RectOf("Canvas/HUD/Controls/btnFire1");
  EXPECT_LT(fire.x, safe.w / 3);
}

// The scene's own layout and its mirror can be played on every screen from 4:3 to 21:9, a
// notched one too, and the level plays the mirror without a notice.
TEST_F(TouchLayoutTest, TheDefaultAndItsMirrorFitEveryScreen) {
  struct Device {
    float w, h;
    SafeInsets insets;
  };
  for (const Device& d : {Device{1280, 720, {}}, Device{2340, 1080, {}}, Device{2778, 1284, {}}, Device{2048, 1536, {}},
                          Device{2340, 1080, {132, 0, 0, 63}}}) {
    SCOPED_TRACE(std::to_string(d.w) + "x" + std::to_string(d.h));
    StartEngine();
    engine->Get<UiScreen>().SetWindow(d.w, d.h, d.insets);
    OpenFromMenu();
    EXPECT_EQ(Message(), "");
    Click(screen + "/tools/BtnMirror");
    EXPECT_EQ(Message(), "Mirrored");
    ASSERT_TRUE(PlayLevel());
    EXPECT_FALSE(engine->Objects().FindComponent<TouchLayoutApplier>(true)->UsingDefault());
    EXPECT_FALSE(Active("Canvas/layoutNotice"));
    const ScreenRectPx safe = engine->Get<UiScreen>().SafeArea();
    EXPECT_NEAR(safe.x + safe.w - RectOf("Canvas/HUD/moveStick").Center().x, 190, 0.01f);
  }
}

// From the pause menu the same screen edits the level's own HUD: DONE goes back to the pause
// menu with the controls where the player left them.
TEST_F(TouchLayoutTest, ThePauseMenuOpensTheScreenAndDoneAppliesIt) {
  ASSERT_TRUE(PlayLevel());
  Click("Canvas/HUD/btnPause");
  Frame();
  Click("Canvas/PauseMenu/touchLayout");
  Frame();
  screen = kLevelScreen;
  ASSERT_TRUE(Active(screen));
  EXPECT_FALSE(Active("Canvas/PauseMenu"));
  const ScreenRectPx before = RectOf("Canvas/HUD/moveStick");
  Drag("stick", {0, 40});
  EXPECT_EQ(Message(), "");
  EXPECT_EQ(RectOf("Canvas/HUD/moveStick"), before);  // the HUD waits for DONE
  Click(screen + "/tools/BtnDone");
  Frame();
  EXPECT_FALSE(Active(screen));
  EXPECT_TRUE(Active("Canvas/PauseMenu"));
  EXPECT_NEAR(RectOf("Canvas/HUD/moveStick").y, before.y + 40, 0.01f);
}

}  // namespace
}  // namespace outpost::test
