#pragma once
// A campaign level as the soldiers' side sees it: tests/data/scenes/enemies_level.json (floor,
// a LevelPlacementManager with short tables and the two soldier templates, a MyEnemySpawner
// with six spawn points and seven player points, generators, a wake-up zone) on a headless
// seeded engine. The selection arrives as the menu leaves it; tests may change the level's
// tables and total before its first frame, then hit soldiers through their hit boxes, run
// game time and read counters, lists and stored values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/GameClasses.h"
#include "game/core/UserStatsHolder.h"
#include "game/enemies/AIHealthEvents.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/MyCustomID.h"
#include "game/enemies/MyEnemySpawner.h"
#include "game/frontend/MainMenuManager.h"
#include "game/level/LevelPlacementManager.h"
#include "game/level/LevelSeams.h"
#include "game/level/TeamCounters.h"
#include "platform/PlatformModules.h"
#include "platform/ai/SoldierHealth.h"
#include "platform/ai/SoldierHitBox.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace outpost::test {

class EnemyTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;
  static constexpr float kBodyHit = 2;    // the player's campaign bullet on a body zone
  static constexpr float kHeadHit = 100;  // ... and on a head

  void SetUp() override {
    namespace fs = std::filesystem;
    RegisterGameClasses();
    DebugLog().SetEchoToStderr(false);
    level_seams::ResetLogOnce();
    logMark = DebugLog().Lines().size();
    dir = fs::temp_directory_path() / ("outpost-enemies-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    const fs::path content(OUTPOST_CONTENT_DIR);
    fs::copy_file(content / ".." / "tests" / "data" / "scenes" / "enemies_level.json",
                  dir / "scenes" / "enemies_level.json");
    fs::create_directory_symlink(content / "prefabs", dir / "prefabs");
    std::ofstream(dir / "scenes" / "build.json") << R"({"scenes": ["enemies_level"]})";
    ClearClassRefs();
    TeamCounters::Zero();
    EngineConfig cfg;
    cfg.contentDir = dir.string();
    engine = std::make_unique<Engine>(cfg);
    InstallPlatformModules(*engine);
  }

  void TearDown() override {
    engine.reset();
    ClearClassRefs();
    TeamCounters::Zero();
    std::filesystem::remove_all(dir);
    DebugLog().SetEchoToStderr(true);
  }

  static void ClearClassRefs() {
    UserStatsHolder::Instance.Clear();
    MyEnemySpawner::instance.Clear();
    MainMenuManager::lastID = 0;
  }

  // The selection as the menu leaves it (the level list's last choice is `listLevel`, 0 =
  // the same level), and the level scene loaded; its first frame has not run yet.
  void Load(int mode, int level, int listLevel = 0) {
    if (!UserStatsHolder::Instance.IsLive()) {
      Entity* holder = engine->CreateEntity("MenuHolder");
      holder->SetTag("MainDataHolder");
      holder->AddComponent<UserStatsHolder>();
    }
    UserStatsHolder* h = UserStatsHolder::Instance.get();
    h->modeID = mode;
    h->selectedLevelID = level;
    h->selectedEnvID = 1;
    MainMenuManager::lastID = listLevel ? listLevel : level;
    ASSERT_TRUE(engine->LoadSceneNow("enemies_level")) << engine->LastLoadError();
  }
  // Load, fix the level's total, and run the first frame (the spawner's start).
  void Play(int mode, int level, int total = 4) {
    Load(mode, level);
    Lpm().totalEnemies = total;
    Frame();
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

  LevelPlacementManager& Lpm() { return *Get("LevelPlacementManager").GetComponent<LevelPlacementManager>(); }
  MyEnemySpawner& Spawner() { return *Get("Spawner").GetComponent<MyEnemySpawner>(); }
  SettingsStore& Store() { return engine->Store(); }

  // The live soldiers of the spawner's list, in order.
  std::vector<Entity*> Listed() {
    std::vector<Entity*> out;
    for (auto& e : Spawner().enemies)
      if (e) out.push_back(e.get());
    return out;
  }
  static SoldierHealth& Health(Entity* soldier) { return *soldier->GetComponent<SoldierHealth>(); }
  // A hit as the player's bullet delivers it: the "Damage" message on a hit zone.
  void Hit(Entity* soldier, const char* zone, float damage) {
    ASSERT_TRUE(engine->SendMessage(soldier->FindChild(zone), "Damage", OpArg(damage))) << zone;
  }
  void Kill(Entity* soldier) { Hit(soldier, "Head", kHeadHit); }

  bool Logged(const std::string& part) { return LoggedCount(part) > 0; }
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
