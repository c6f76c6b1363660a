// A level scene that cannot give the player a level of the chosen mode (no content yet,
// nothing for the mode, no player or controls, a file that does not load) is refused before
// it replaces the menu: the player stays where the choice was made and the menu says why.
#include <functional>

#include "tests/game/frontend/FrontEndFixture.h"

namespace outpost::test {
namespace {

class LevelSceneCheck : public FrontEndTest {
 protected:
  // A content folder with the real menu and the test's own "Env_2".
  void UseEnvironmentTwo(const Json& scene) {
    MakeContentFolder("levelcheck", {"Consent", "MainMenu", "Env_1", "Env_2", "Env_3", "Env_4"});
    AddScene(ContentFolder() / "scenes" / "MainMenu.json");
    std::ofstream(dir / "scenes" / "Env_2.json") << scene.dump(1);
    Start();
  }
  static Json ReadJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return Json::parse(in);
  }
  // The test level (tests/data/scenes/level_shell.json) as "Env_2", changed by `edit`, with
  // the framework's player unless `withPlayer` is false.
  static Json LevelShell(const std::function<void(Json&)>& edit, bool withPlayer = true) {
    Json scene = ReadJson(TestScene("level_shell"));
    scene["name"] = "Env_2";
    if (withPlayer) scene["objects"].push_back({{"name", "Hero"}, {"prefab", "Player"}});
    edit(scene);
    return scene;
  }
  static Json& Object(Json& scene, const std::string& name) {
    for (Json& o : scene["objects"])
      if (o["name"] == name) return o;
    throw std::runtime_error("no object " + name);
  }
  static Json& ComponentOf(Json& scene, const std::string& object, const std::string& type) {
    for (Json& c : Object(scene, object)["components"])
      if (c["type"] == type) return c;
    throw std::runtime_error("no " + type + " on " + object);
  }
  static void RemoveComponent(Json& scene, const std::string& object, const std::string& type) {
    Json& list = Object(scene, object)["components"];
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i]["type"] == type) list.erase(i--);
  }
};

// What the level scene must hold, mode by mode; the answer is the load's error.
TEST_F(LevelSceneCheck, ALevelSceneMustHoldTheModesSetAPlayerAndTheControls) {
  struct Case {
    const char* name;
    Json scene;
    const char* byMode[5];  // the refusal for modes 0..4; "" loads
  };
  const Case cases[] = {
      {"complete", LevelShell([](Json&) {}), {"", "", "", "", ""}},
      {"no team set",
       LevelShell([](Json& s) { ComponentOf(s, "Bootstrap", "StartGame")["multiPlayer"] = Json::array(); }),
       {"", "it has no team battle yet", "", "it has no team deathmatch yet", ""}},
      {"no single-player set",
       LevelShell([](Json& s) { ComponentOf(s, "Bootstrap", "StartGame")["singlePlayer"] = Json::array(); }),
       {"it has no campaign levels yet", "", "it has no melee levels yet", "", "it has no free mode yet"}},
      {"no player", LevelShell([](Json&) {}, false),
       {"it has no player", "it has no player", "it has no player", "it has no player", "it has no player"}},
      {"no control shell", LevelShell([](Json& s) { RemoveComponent(s, "LevelManager", "LevelManagerScript"); }),
       {"it has no level controls", "it has no level controls", "it has no level controls", "it has no level controls",
        "it has no level controls"}},
      {"no bootstrap", LevelShell([](Json& s) { RemoveComponent(s, "Bootstrap", "StartGame"); }),
       {"it holds no level yet", "it holds no level yet", "it holds no level yet", "it holds no level yet",
        "it holds no level yet"}},
  };
  for (const Case& c : cases) {
    UseEnvironmentTwo(c.scene);
    for (int mode = 0; mode <= 4; ++mode) {
      SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(mode));
      ASSERT_TRUE(engine->Scenes().LoadSceneNow("MainMenu")) << engine->Scenes().LastLoadError();
      Holder().modeID = mode;
      const bool loaded = engine->Scenes().LoadSceneNow("Env_2");
      EXPECT_EQ(loaded, std::string(c.byMode[mode]).empty());
      EXPECT_EQ(engine->Scenes().LastLoadError(), c.byMode[mode]);
      EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), loaded ? "Env_2" : "MainMenu");
    }
    TearDown();
    SetUp();
  }
}

// Only the four level scenes are checked, and only while a selection lives.
TEST_F(LevelSceneCheck, OtherScenesAndScenesWithoutASelectionAreLeftAlone) {
  Json empty = {{"name", "Env_2"}, {"objects", Json::array()}};
  UseEnvironmentTwo(empty);
  std::ofstream(dir / "scenes" / "Range.json") << Json{{"name", "Range"}, {"objects", Json::array()}}.dump();
  EXPECT_TRUE(engine->Scenes().LoadSceneNow("Env_2")) << "no selection, nothing to check against";
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("MainMenu"));
  EXPECT_TRUE(engine->Scenes().LoadSceneNow("Range"));
  EXPECT_FALSE(engine->Scenes().LoadSceneNow("Env_2"));
  EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "Range");
}

// A level scene whose file does not load is reported the same way, with the file's error.
TEST_F(LevelSceneCheck, ALevelFileThatDoesNotLoadIsExplainedInTheMenu) {
  UseEnvironmentTwo({{"name", "Env_2"}, {"objects", {{{"name", "A"}, {"components", {{{"type", "NoSuchThing"}}}}}}}});
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("MainMenu")) << engine->Scenes().LastLoadError();
  Click("OnPlayGame");
  Click("ModeSelect(0)");
  WaitSeconds(0.25);
  Click("OnEnvSelection(2)");
  WaitSeconds(0.25);
  Click("BtnPlay");
  WaitSeconds(1.0);
  EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "MainMenu");
  EXPECT_FALSE(Active("loadingScreen"));
  ASSERT_TRUE(Active("genericDialog"));
  EXPECT_EQ(Label("genericDialog/message"),
            "Env_2 cannot be played: content/scenes/Env_2.json: object 'A': unknown component \"NoSuchThing\"");
  Click("genericDialog/BtnCloseGenericDialog");
  EXPECT_FALSE(Active("genericDialog"));
  Click("BtnPlay");
  WaitSeconds(1.0);
  EXPECT_TRUE(Active("genericDialog")) << "a second try says it again";
}

}  // namespace
}  // namespace outpost::test
