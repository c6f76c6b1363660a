#pragma once
// The objective devices as a player meets them: tests/data/scenes/objectives_level.json
// (floor, a placement manager whose layouts 1..4 hold a bomb site and its detonation zone, two
// two-bomb sites, a door with its distance read-out, a key, a waypoint chain, a crate and a
// taunting character, and a two-bomb table over a one-site layout; the player, the HUD's bomb
// icons, the level's sound handler) on a headless engine. Tests walk the player into zones,
// put a finger on the layout's controls, run game time and read what shows.
#include <string>

#include "game/level/LevelPlacementManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/ui/UiRect.h"
#include "tests/game/GameSceneTest.h"

namespace outpost::test {

class ObjectiveTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    MakeContentFolder("objectives", {"objectives_level"});
    AddScene(TestScene("objectives_level"));
    StartEngine();
  }

  // The selection as the menu leaves it, the scene loaded and its first frames (the layout on).
  void Play(int mode, int level) {
    MenuSelection(mode, level);
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("objectives_level")) << engine->Scenes().LastLoadError();
    Frames(2);
  }

  LevelPlacementManager& Lpm() { return *Get("LevelPlacementManager").GetComponent<LevelPlacementManager>(); }
  std::string Layout() { return "LevelPlacementManager/Level" + std::to_string(Lpm().LevelNumber()); }

  // The player stands at `at` from the next physics step on (zones see it enter).
  void StandAt(Vec3 at) {
    Entity& p = Get("Player");
    p.SetPosition(at);
    p.MarkTeleported();
    Frames(3);
  }
  void StandAt(const std::string& path) { StandAt(Get(path).Position() - Vec3{0, 1, 0}); }

  // A finger down on (and later off) a widget, as on the touch screen.
  void FingerDown(const std::string& widget) {
    engine->Get<Input>().PointerDown(1, Get(widget).GetComponent<UiRect>()->ScreenRect().Center());
  }
  void FingerUp(const std::string& widget) {
    engine->Get<Input>().PointerUp(1, Get(widget).GetComponent<UiRect>()->ScreenRect().Center());
  }
  float Fill(const std::string& path) { return Get(path).GetComponent<Image>()->fillAmount; }
};

}  // namespace outpost::test
