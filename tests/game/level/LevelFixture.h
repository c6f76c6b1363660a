#pragma once
// A player's view of a level: the small level scene of tests/data/scenes/level_shell.json
// (canvas, controls, end-of-level panels, result screens) next to the real main menu, on a
// headless engine. The selection arrives from "the menu" as a holder that survives loads.
// Tests click, run frames of game or real time, and read labels and stored values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "game/GameClasses.h"
#include "game/audio/MMSoundHandler.h"
#include "game/core/UserStatsHolder.h"
#include "game/frontend/LevelSelectionScript.h"
#include "game/frontend/MainMenuManager.h"
#include "game/frontend/PlayerProfile.h"
#include "game/level/EpisodeOneManagerScript.h"
#include "game/level/LevelManagerScript.h"
#include "game/level/LevelPlacementManager.h"
#include "game/level/LevelSeams.h"
#include "game/level/StartGame.h"
#include "game/level/TeamCounters.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/LocalNotifications.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace outpost::test {

class LevelTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  void SetUp() override {
    namespace fs = std::filesystem;
    RegisterGameClasses();
    DebugLog().SetEchoToStderr(false);
    level_seams::ResetLogOnce();
    logMark = DebugLog().Lines().size();
    dir = fs::temp_directory_path() / ("outpost-level-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    const fs::path content(OUTPOST_CONTENT_DIR);
    fs::copy_file(content / "scenes" / "MainMenu.json", dir / "scenes" / "MainMenu.json");
    fs::create_directory_symlink(content / "prefabs", dir / "prefabs");
    std::ofstream(dir / "scenes" / "build.json") << R"({"scenes": ["MainMenu", "level_shell"]})";
    WriteLevelScene(false);
    ClearClassRefs();
    TeamCounters::Zero();
    EngineConfig cfg;
    cfg.contentDir = dir.string();
    engine = std::make_unique<Engine>(cfg);
    InstallPlatformModules(*engine);
    LocalNotifications::Install(*engine);
    Analytics::Install(*engine);
  }

  void TearDown() override {
    engine.reset();
    ClearClassRefs();
    std::filesystem::remove_all(dir);
    DebugLog().SetEchoToStderr(true);
  }

  static void ClearClassRefs() {
    UserStatsHolder::Instance.Clear();
    MainMenuManager::Instance.Clear();
    MMSoundHandler::Instance.Clear();
    LevelSelectionScript::Instance.Clear();
    PlayerProfile::instance.Clear();
    LevelManagerScript::instance.Clear();
    StartGame::instance.Clear();
    EpisodeOneManagerScript::instance.Clear();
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
    namespace fs = std::filesystem;
    const fs::path data = fs::path(OUTPOST_CONTENT_DIR) / ".." / "tests" / "data" / "scenes";
    Json scene = ReadJson(data / "level_shell.json");
    if (generatedTables) {
      Json tables = ReadJson(fs::path(OUTPOST_CONTENT_DIR) / "levels" / "LevelTables.json");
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
    Entity* holder = engine->CreateEntity("MenuHolder");
    holder->SetTag("MainDataHolder");
    auto* h = holder->AddComponent<UserStatsHolder>();
    h->modeID = mode;
    h->selectedLevelID = level;
    h->selectedEnvID = env;
    h->tdmID = tdm;
    ASSERT_TRUE(engine->LoadSceneNow("level_shell")) << engine->LastLoadError();
    Frame();
  }
  // Play, and run until the bootstrap has shown the level (0.5 s).
  void PlayStarted(int mode, int level, int env = 1, int tdm = 0) {
    Play(mode, level, env, tdm);
    Seconds(0.6);
  }

  void Frame() { engine->RunFrame(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

  Entity* Find(const std::string& path) {
    Scene* s = engine->ActiveScene();
    return s ? s->FindPath(path) : nullptr;
  }
  Entity& Get(const std::string& path) {
    Entity* e = Find(path);
    if (!e) throw std::runtime_error("no object " + path);
    return *e;
  }
  bool Active(const std::string& path) { return Get(path).ActiveInHierarchy(); }
  std::string Label(const std::string& path) {
    auto* t = Get(path).GetComponent<Text>();
    return t ? t->text : "<no Text>";
  }
  std::string Sprite(const std::string& path) {
    auto* i = Get(path).GetComponent<Image>();
    return i ? i->sprite : "<no Image>";
  }
  void Click(const std::string& path) {
    auto* b = Get(path).GetComponent<Button>();
    ASSERT_NE(b, nullptr) << path << " has no Button";
    ASSERT_TRUE(b->Press()) << path << " cannot be pressed";
  }

  SettingsStore& Store() { return engine->Store(); }
  UserStatsHolder& Holder() { return *UserStatsHolder::Instance.get(); }
  LevelPlacementManager& Lpm() { return *Get("LevelPlacementManager").GetComponent<LevelPlacementManager>(); }
  LevelManagerScript& Shell() { return *LevelManagerScript::instance.get(); }
  bool Logged(const std::string& part) {
    const auto& lines = DebugLog().Lines();
    for (size_t i = logMark; i < lines.size(); ++i)
      if (lines[i].find(part) != std::string::npos) return true;
    return false;
  }
  int LoggedCount(const std::string& part) {
    int n = 0;
    const auto& lines = DebugLog().Lines();
    for (size_t i = logMark; i < lines.size(); ++i)
      if (lines[i].find(part) != std::string::npos) ++n;
    return n;
  }

  std::filesystem::path dir;
  size_t logMark = 0;
  std::unique_ptr<Engine> engine;
};

}  // namespace outpost::test
