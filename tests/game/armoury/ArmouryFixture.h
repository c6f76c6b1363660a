#pragma once
// The armoury's panels included the way the main menu includes them (tests/data/scenes/
// armoury_menu.json with the prefabs of content/prefabs), on an engine with a simulated
// device clock. Tests press buttons, run frames and read labels and stored values.
#include <string>
#include <vector>

#include "game/armoury/InventoryHandler.h"
#include "game/armoury/PlayerSelcetion.h"
#include "game/core/UserStatsHolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/SceneLoader.h"
#include "platform/services/AdsService.h"
#include "tests/game/GameSceneTest.h"

namespace outpost::test {

class ArmouryScene : public GameSceneTest {
 protected:
  static constexpr LocalSeconds kStart = 1768046400;  // 2026-01-10 12:00:00

  void SetUp() override {
    GameSceneTest::SetUp();
    MakeContentFolder("armoury", {"armoury_menu"});
    AddScene(TestScene("armoury_menu"));
    EngineConfig cfg;
    cfg.clockStart = kStart;
    StartEngine(cfg);
  }


  // Loads the scene and runs its first frame (starts, first updates).
  void Load() {
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("armoury_menu")) << engine->Scenes().LastLoadError();
    Frame();
  }

  // The armoury's own reading of a scene, in place of the base's Get/Label/Click: a missing
  // object fails the test but lets it go on, a label may sit on a child (a button's caption),
  // and a press that the button refuses is an answer to check rather than a failure.
  Entity* At(const std::string& path) {
    Entity* e = engine->Scenes().ActiveScene()->FindPath(path);
    EXPECT_NE(e, nullptr) << "no object " << path;
    return e;
  }
  bool Shown(const std::string& path) {
    Entity* e = At(path);
    return e && e->ActiveInHierarchy();
  }
  std::string Label(const std::string& path) {
    Entity* e = At(path);
    Text* t = e ? e->GetComponentInChildren<Text>(true) : nullptr;
    return t ? t->GetText() : "<no text>";
  }
  // Presses as a finger would: only a shown, interactable button takes it.
  bool Click(const std::string& path) {
    Entity* e = At(path);
    Button* b = e ? e->GetComponent<Button>() : nullptr;
    if (!b) {
      ADD_FAILURE() << path << " has no Button";
      return false;
    }
    return b->Press();
  }
  // Logged lines since the last call.
  std::vector<std::string> TakeLog() { return DebugLog().TakeUnread(); }
};

inline const std::string kShop = "Canvas/inventorySelectionPanel";
inline const std::string kLoadout = "Canvas/inventorySelectionPanel/Loadout";
inline const std::string kChars = "Canvas/playerSelction";
inline const std::string kDaily = "Canvas/dreward";
inline const std::string kBonus = "Canvas/Bonus";

}  // namespace outpost::test
