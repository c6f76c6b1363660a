#pragma once
// A player's view of a level for the player-death tests: the small scene of
// tests/data/scenes/player_level.json (the framework's player with the game's health watcher
// and display addition, the respawn, a health bar, the refill offer, the result screens, the
// level's sound handler, an enemy soldier's bars) on a headless engine. The selection arrives
// as the menu leaves it, in a holder that survives loads. Tests hurt the player through the
// framework, click, run frames of game or real time, and read objects, labels and the store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/GameClasses.h"
#include "game/audio/GamePlaySoundHandler.h"
#include "game/core/UserStatsHolder.h"
#include "game/level/LevelManagerScript.h"
#include "game/level/LevelSeams.h"
#include "game/level/PlayerDeath.h"
#include "game/level/PlayerManager.h"
#include "game/level/TeamCounters.h"
#include "platform/PlatformModules.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "platform/services/AdsService.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace outpost::test {

class PlayerLevelTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  void SetUp() override {
    namespace fs = std::filesystem;
    RegisterGameClasses();
    DebugLog().SetEchoToStderr(false);
    level_seams::ResetLogOnce();
    logMark = DebugLog().Lines().size();
    dir = fs::temp_directory_path() / ("outpost-player-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    const fs::path content(OUTPOST_CONTENT_DIR);
    const fs::path data = content / ".." / "tests" / "data" / "scenes";
    fs::copy_file(data / "player_level.json", dir / "scenes" / "player_level.json");
    fs::create_directory_symlink(content / "prefabs", dir / "prefabs");
    std::ofstream(dir / "scenes" / "build.json") << R"({"scenes": ["player_level"]})";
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
    std::filesystem::remove_all(dir);
    DebugLog().SetEchoToStderr(true);
  }

  static void ClearClassRefs() {
    UserStatsHolder::Instance.Clear();
    LevelManagerScript::instance.Clear();
    PlayerManager::Instance.Clear();
    PlayerDeath::instance.Clear();
    GamePlaySoundHandler::Instance.Clear();
    AdsService::Instance.Clear();
  }

  // The selection as the menu leaves it, then the level scene and its first frame.
  void Play(int mode, int level = 1, int env = 1, int tdm = 0) {
    Store().SetInt("isSound", 1);
    Entity* holder = engine->CreateEntity("MenuHolder");
    holder->SetTag("MainDataHolder");
    auto* h = holder->AddComponent<UserStatsHolder>();
    h->modeID = mode;
    h->selectedLevelID = level;
    h->selectedEnvID = env;
    h->tdmID = tdm;
    ASSERT_TRUE(engine->LoadSceneNow("player_level")) << engine->LastLoadError();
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
  bool Active(const std::string& path) { return Get(path).ActiveInHierarchy(); }
  std::string Label(const std::string& path) {
    auto* t = Get(path).GetComponent<Text>();
    return t ? t->text : "<no Text>";
  }
  float Fill(const std::string& path) {
    auto* i = Get(path).GetComponent<Image>();
    return i ? i->fillAmount : -1.0f;
  }
  AudioSource& Source(const std::string& path) { return *Get(path).GetComponent<AudioSource>(); }
  void Click(const std::string& path) {
    auto* b = Get(path).GetComponent<Button>();
    ASSERT_NE(b, nullptr) << path << " has no Button";
    ASSERT_TRUE(b->Press()) << path << " cannot be pressed";
  }

  // The player as the framework holds it: hurt it the way a soldier's gun does.
  PlayerDamageHandler& Health() { return *Get("Player").GetComponent<PlayerDamageHandler>(); }
  void Hurt(float amount) { engine->SendMessage(&Get("Player"), "Damage", OpArg(amount)); }
  float TimeScale() { return engine->GetTime().timeScale; }

  // Answers the low-health offer as a player does: waits (real time, the game is frozen) for
  // the video to load, presses the offer and waits for the video's impression.
  void WatchRefillVideo() {
    Seconds(2.1);
    Click("Canvas/refill/panel/watch");
    Seconds(0.6);
  }

  SettingsStore& Store() { return engine->Store(); }
  PlayerManager& Manager() { return *PlayerManager::Instance.get(); }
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
