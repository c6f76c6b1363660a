#pragma once
// A player's view of the front end: a headless engine with the engine modules and the local
// services, the real scene files, and helpers to click, wait and read what the screen shows.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/audio/MMSoundHandler.h"
#include "game/core/UserStatsHolder.h"
#include "game/frontend/LevelSelectionScript.h"
#include "game/frontend/MainMenuManager.h"
#include "game/frontend/PlayerProfile.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/services/Analytics.h"
#include "platform/services/LocalNotifications.h"
#include "tests/game/GameSceneTest.h"

namespace outpost::test {

class FrontEndTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    Start();
  }
  void TearDown() override {
    GameSceneTest::TearDown();
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
  }


  // A fresh engine on the shipped content (the same save folder when one is in use), as a
  // new launch of the game.
  void Start() {
    engine.reset();
    EngineConfig cfg;
    cfg.dataDir = dataDir;
    cfg.clockStart = DeviceClock::FromCivil(2026, 12, 1, 12, 0, 0);
    StartEngine(cfg);
  }
  void UseSaveFolder() {
    dataDir = TempFolder("frontend").string();
    std::filesystem::remove_all(dataDir);
    Start();
  }

  // The menu as it is reached from the consent screen on a fresh record.
  void OpenMenuFresh() {
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("Consent")) << engine->Scenes().LastLoadError();
    Click("Yes");
    Frame();
    ASSERT_EQ(engine->Scenes().ActiveScene()->Name(), "MainMenu") << engine->Scenes().LastLoadError();
  }

  // Unlike Seconds(), rounds up to whole frames: a wait is at least as long as asked.
  void WaitSeconds(double s) { Frames(static_cast<int>(s * 60 + 0.999)); }

  // The one object whose path ends with `path` (names joined by '/'), in every loaded
  // scene, active or not: the console's rule.
  Entity* Find(const std::string& path) override {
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
    for (Scene* s : engine->Scenes().LoadedScenes())
      for (auto& root : s->Roots())
        if (root->IsAlive()) visit(root.get());
    if (found.size() > 1) throw std::runtime_error(path + " matches " + std::to_string(found.size()) + " objects");
    return found.empty() ? nullptr : found.front();
  }

  bool Clickable(const std::string& path) {
    auto* b = Get(path).GetComponent<Button>();
    return b && b->CanPress();
  }

  UserStatsHolder& Holder() { return *UserStatsHolder::Instance.Last(*engine); }
  MainMenuManager& Menu() { return *MainMenuManager::Instance.Last(*engine); }

  std::string dataDir;  // the save folder; empty for a memory-only store
};

}  // namespace outpost::test
