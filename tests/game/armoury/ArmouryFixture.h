#pragma once
// The armoury's panels included the way the main menu includes them (tests/data/scenes/
// armoury_menu.json with the prefabs of content/prefabs), on an engine with a simulated
// device clock. Tests press buttons, run frames and read labels and stored values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/GameClasses.h"
#include "game/armoury/InventoryHandler.h"
#include "game/armoury/PlayerSelcetion.h"
#include "game/core/UserStatsHolder.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/services/AdsService.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace outpost::test {

class ArmouryScene : public ::testing::Test {
 protected:
  static constexpr LocalSeconds kStart = 1768046400;  // 2026-01-10 12:00:00

  void SetUp() override {
    namespace fs = std::filesystem;
    RegisterGameClasses();
    DebugLog().SetEchoToStderr(false);
    dir = fs::temp_directory_path() / ("outpost-armoury-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    const fs::path data = fs::path(OUTPOST_CONTENT_DIR) / ".." / "tests" / "data" / "scenes";
    fs::copy_file(data / "armoury_menu.json", dir / "scenes" / "armoury_menu.json");
    std::ofstream(dir / "scenes" / "build.json") << R"({"scenes": ["armoury_menu"]})";
    fs::create_directory_symlink(fs::path(OUTPOST_CONTENT_DIR) / "prefabs", dir / "prefabs");
    UserStatsHolder::Instance.Clear();
    AdsService::Instance.Clear();
    AdsService::SetFill(true);
    InventoryHandler::Instance.Clear();
    PlayerSelcetion::instance.Clear();
    EngineConfig cfg;
    cfg.contentDir = dir.string();
    cfg.clockStart = kStart;
    engine = std::make_unique<Engine>(cfg);
    InstallPlatformModules(*engine);
  }

  void TearDown() override {
    engine.reset();
    UserStatsHolder::Instance.Clear();
    AdsService::Instance.Clear();
    AdsService::SetFill(true);
    InventoryHandler::Instance.Clear();
    PlayerSelcetion::instance.Clear();
    std::filesystem::remove_all(dir);
    DebugLog().SetEchoToStderr(true);
  }

  // Loads the scene and runs its first frame (starts, first updates).
  void Load() {
    ASSERT_TRUE(engine->LoadSceneNow("armoury_menu")) << engine->LastLoadError();
    Frame();
  }

  void Frame() { engine->RunFrame(1.0 / 60); }
  void Seconds(double s) {
    for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) Frame();
  }

  SettingsStore& Store() { return engine->Store(); }

  Entity* At(const std::string& path) {
    Entity* e = engine->ActiveScene()->FindPath(path);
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
  bool Logged(const std::string& part) {
    for (const auto& l : DebugLog().Lines())
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path dir;
  std::unique_ptr<Engine> engine;
};

inline const std::string kShop = "Canvas/inventorySelectionPanel";
inline const std::string kLoadout = "Canvas/inventorySelectionPanel/Loadout";
inline const std::string kChars = "Canvas/playerSelction";
inline const std::string kDaily = "Canvas/dreward";
inline const std::string kBonus = "Canvas/Bonus";

}  // namespace outpost::test
