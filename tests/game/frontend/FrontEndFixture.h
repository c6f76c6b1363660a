#pragma once
// A player's view of the front end: a headless engine with the engine modules and the local
// services, the real scene files, and helpers to click, wait and read what the screen shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <vector>
#include <memory>
#include <string>

#include "game/GameClasses.h"
#include "game/audio/MMSoundHandler.h"
#include "game/core/UserStatsHolder.h"
#include "game/frontend/LevelSelectionScript.h"
#include "game/frontend/MainMenuManager.h"
#include "game/frontend/PlayerProfile.h"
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

class FrontEndTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterGameClasses(); }

  void SetUp() override {
    DebugLog().SetEchoToStderr(false);
    logMark = DebugLog().Lines().size();
    Start();
  }
  void TearDown() override {
    engine.reset();
    ClearClassRefs();
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
    DebugLog().SetEchoToStderr(true);
  }

  static void ClearClassRefs() {
    UserStatsHolder::Instance.Clear();
    MainMenuManager::Instance.Clear();
    MMSoundHandler::Instance.Clear();
    LevelSelectionScript::Instance.Clear();
    PlayerProfile::instance.Clear();
  }

  // A fresh engine (the same save folder when one is in use), as a new launch of the game.
  void Start() {
    engine.reset();
    ClearClassRefs();
    EngineConfig cfg;
    cfg.dataDir = dataDir;
    cfg.clockStart = DeviceClock::FromCivil(2026, 12, 1, 12, 0, 0);
    engine = std::make_unique<Engine>(cfg);
    InstallPlatformModules(*engine);
    LocalNotifications::Install(*engine);
    Analytics::Install(*engine);
  }
  void UseSaveFolder() {
    dataDir = (std::filesystem::temp_directory_path() /
               ("outpost-frontend-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string();
    std::filesystem::remove_all(dataDir);
    Start();
  }

  // The menu as it is reached from the consent screen on a fresh record.
  void OpenMenuFresh() {
    ASSERT_TRUE(engine->LoadSceneNow("Consent")) << engine->LastLoadError();
    Click("Yes");
    Frame();
    ASSERT_EQ(engine->ActiveScene()->Name(), "MainMenu") << engine->LastLoadError();
  }

  void Frame() { engine->RunFrame(1.0 / 60); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void WaitSeconds(double s) { Frames(static_cast<int>(s * 60 + 0.999)); }

  // The one object whose path ends with `path` (names joined by '/'), in every loaded
  // scene, active or not: the console's rule.
  Entity* Find(const std::string& path) {
    std::vector<std::string> names;
    for (size_t start = 0;;) {
      size_t slash = path.find('/', start);
      names.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    std::vector<Entity*> found;
    std::function<void(Entity*)> visit = [&](Entity* e) {
      const Entity* at = e;
      size_t i = names.size();
      while (i > 0 && at && at->Name() == names[i - 1]) {
        at = at->Parent();
        --i;
      }
      if (i == 0) found.push_back(e);
      for (auto& child : e->Children()) visit(child.get());
    };
    for (Scene* s : engine->LoadedScenes())
      for (auto& root : s->Roots())
        if (root->IsAlive()) visit(root.get());
    if (found.size() > 1) throw std::runtime_error(path + " matches " + std::to_string(found.size()) + " objects");
    return found.empty() ? nullptr : found.front();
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
  // Presses like a finger would: fails the test when the button cannot be pressed.
  void Click(const std::string& path) {
    auto* b = Get(path).GetComponent<Button>();
    ASSERT_NE(b, nullptr) << path << " has no Button";
    ASSERT_TRUE(b->Press()) << path << " cannot be pressed";
  }
  bool Clickable(const std::string& path) {
    auto* b = Get(path).GetComponent<Button>();
    return b && b->CanPress();
  }

  SettingsStore& Store() { return engine->Store(); }
  UserStatsHolder& Holder() { return *UserStatsHolder::Instance.get(); }
  MainMenuManager& Menu() { return *MainMenuManager::Instance.get(); }
  bool Logged(const std::string& part) {
    const auto& lines = DebugLog().Lines();
    for (size_t i = logMark; i < lines.size(); ++i)
      if (lines[i].find(part) != std::string::npos) return true;
    return false;
  }

  std::string dataDir;
  size_t logMark = 0;
  std::unique_ptr<Engine> engine;
};

}  // namespace outpost::test
