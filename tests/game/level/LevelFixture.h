#pragma once
// A player's view of a level: the small level scene of tests/data/scenes/level_shell.json
// (canvas, controls, end-of-level panels, result screens) next to the real main menu, on a
// headless engine. The selection arrives from "the menu" as a holder that survives loads.
// Tests click, run frames of game or real time, and read labels and stored values.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "game/audio/MMSoundHandler.h"
#include "game/core/UserStatsHolder.h"
#include "game/frontend/LevelSelectionScript.h"
#include "game/frontend/MainMenuManager.h"
#include "game/frontend/PlayerProfile.h"
#include "game/level/EpisodeOneManagerScript.h"
#include "game/level/LevelManagerScript.h"
#include "game/level/LevelPlacementManager.h"
#include "game/level/StartGame.h"
#include "game/core/TeamCounters.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/services/Analytics.h"
#include "platform/services/LocalNotifications.h"
#include "tests/game/GameSceneTest.h"

namespace outpost::test {

class LevelTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    MakeContentFolder("level", {"MainMenu", "level_shell"});
    AddScene(ContentFolder() / "scenes" / "MainMenu.json");
    WriteLevelScene(false);
    StartEngine();
  }


  static Json ReadJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return Json::parse(s.str());
  }

  // The test level, optionally with the generated tables of content/levels/LevelTables.json
  // put into its components the way a level scene's generator does.
  void WriteLevelScene(bool generatedTables) {
    Json scene = ReadJson(TestScene("level_shell"));
    if (generatedTables) {
      Json tables = ReadJson(ContentFolder() / "levels" / "LevelTables.json");
      std::function<void(Json&)> merge = [&](Json& object) {
        if (object.contains("components"))
          for (Json& c : object["components"])
            if (tables.contains(c["type"].get<std::string>()))
              for (auto& [k, v] : tables[c["type"].get<std::string>()].items()) c[k] = v;
        if (object.contains("children"))
          for (Json& child : object["children"]) merge(child);
      };
      for (Json& o : scene["objects"]) merge(o);
      // One layout per level number, as the level's own scene has.
      Json& lpm = *std::find_if(scene["objects"].begin(), scene["objects"].end(),
                                [](const Json& o) { return o["name"] == "LevelPlacementManager"; });
      lpm["children"] = Json::array();
      for (int l = 1; l <= 100; ++l) lpm["children"].push_back({{"name", "Level" + std::to_string(l)}, {"active", false}});
    }
    std::ofstream(dir / "scenes" / "level_shell.json") << scene.dump(1);
  }

  // The selection as the menu leaves it, then the level scene and its first frame.
  void Play(int mode, int level, int env = 1, int tdm = 0) {
    MenuSelection(mode, level, env, tdm);
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("level_shell")) << engine->Scenes().LastLoadError();
    Frame();
  }
  // Play, and run until the bootstrap has shown the level (0.5 s).
  void PlayStarted(int mode, int level, int env = 1, int tdm = 0) {
    Play(mode, level, env, tdm);
    Seconds(0.6);
  }

  UserStatsHolder& Holder() { return *UserStatsHolder::Instance.Last(*engine); }
  LevelPlacementManager& Lpm() { return *Get("LevelPlacementManager").GetComponent<LevelPlacementManager>(); }
  LevelManagerScript& Shell() { return *LevelManagerScript::instance.Last(*engine); }
};

}  // namespace outpost::test
