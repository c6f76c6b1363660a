#pragma once
// What the game's scene fixtures share: a headless engine with the game's classes, a quiet
// log read back from a mark, an optional content folder of the test's own (the repository's
// prefabs, the fixture's scenes and a build list), frames of 1/60 s, and the player's view
// of a scene: find objects by path, read labels and pictures, press buttons, read the store.
// A fixture adds its scene, its Play() and its accessors. Class-wide instances, shared
// counters and hooks live in the engine, so a new engine starts from nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/GameClasses.h"
#include "game/core/UserStatsHolder.h"
#include "platform/PlatformModules.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Codec.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace outpost::test {

class GameSceneTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;  // s of game time a frame

  void SetUp() override {
    RegisterGameClasses();
    DebugLog().SetEchoToStderr(false);
    MarkLog();
  }
  void TearDown() override {
    engine.reset();
    if (!dir.empty()) std::filesystem::remove_all(dir);
    DebugLog().SetEchoToStderr(true);
  }

  // A folder in the system's temporary folder named by `tag`, the process and the test, so
  // that tests running side by side never share one.
  static std::filesystem::path TempFolder(const std::string& tag) {
    return std::filesystem::temp_directory_path() /
           ("outpost-" + tag + "-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  static std::filesystem::path ContentFolder() { return OUTPOST_CONTENT_DIR; }
  // A scene file of tests/data/scenes.
  static std::filesystem::path TestScene(const std::string& name) {
    return ContentFolder() / ".." / "tests" / "data" / "scenes" / (name + ".json");
  }

  // Makes `dir` a fresh content folder: the repository's prefabs and a build list of `build`;
  // the scene files themselves are the fixture's to put in (AddScene or written).
  void MakeContentFolder(const std::string& tag, const std::vector<std::string>& build) {
    namespace fs = std::filesystem;
    dir = TempFolder(tag);
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    fs::create_directory_symlink(ContentFolder() / "prefabs", dir / "prefabs");
    Json list = Json::array();
    for (const std::string& name : build) list.push_back(name);
    std::ofstream(dir / "scenes" / "build.json") << Json{{"scenes", list}}.dump();
  }
  void AddScene(const std::filesystem::path& file) {
    std::filesystem::copy_file(file, dir / "scenes" / file.filename());
  }

  // A new engine with the engine's modules, on the test's content folder when it has one.
  void StartEngine(EngineConfig cfg = {}) {
    engine.reset();
    if (!dir.empty()) cfg.contentDir = dir.string();
    engine = std::make_unique<Engine>(cfg);
    InstallPlatformModules(*engine);
  }

  // The selection as the main menu leaves it for a level: its holder, which survives loads.
  UserStatsHolder& MenuSelection(int mode, int level, int env = 1, int tdm = 0) {
    Entity* holder = engine->Objects().CreateEntity("MenuHolder");
    holder->SetTag("MainDataHolder");
    auto* h = holder->AddComponent<UserStatsHolder>();
    h->modeID = mode;
    h->selectedLevelID = level;
    h->selectedEnvID = env;
    h->tdmID = tdm;
    return *h;
  }

  void Frame() { engine->RunFrame(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Game time rounded to whole frames.
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

  // The object at `path` (names joined by '/') from a root of the active scene.
  virtual Entity* Find(const std::string& path) {
    Scene* s = engine->Scenes().ActiveScene();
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
  // Presses like a finger would: fails the test when the button cannot be pressed.
  void Click(const std::string& path) {
    auto* b = Get(path).GetComponent<Button>();
    ASSERT_NE(b, nullptr) << path << " has no Button";
    ASSERT_TRUE(b->Press()) << path << " cannot be pressed";
  }

  // A campaign level's staged intro hides the controls until it ends: skip it as a player
  // would, and wait out the skip's fade (the spawner starts when it is over).
  void SkipStagedIntro() {
    Entity* skip = Find("Canvas/introSkip/skip");
    if (!skip || !skip->ActiveInHierarchy()) return;
    Click("Canvas/introSkip/skip");
    Seconds(1.1);
  }

  SettingsStore& Store() { return engine->Store(); }

  // The voice of a clip whose name holds `part` in the last frame's mix, or nullptr.
  const AudioVoice* Sounding(const std::string& part) {
    for (const AudioVoice& v : engine->Get<AudioSystem>().LastMix().voices)
      if (v.clip && v.clip->name.find(part) != std::string::npos) return &v;
    return nullptr;
  }
  // Frames until a clip whose name holds `part` sounds, at most `seconds`.
  bool Heard(const std::string& part, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Frame();
      if (Sounding(part)) return true;
    }
    return false;
  }

  // Logged() and LoggedCount() read the lines logged since the last mark.
  void MarkLog() { logMark = DebugLog().Lines().size(); }
  bool Logged(const std::string& part) { return LoggedCount(part) > 0; }
  int LoggedCount(const std::string& part) {
    int n = 0;
    const auto& lines = DebugLog().Lines();
    for (size_t i = logMark; i < lines.size(); ++i)
      if (lines[i].find(part) != std::string::npos) ++n;
    return n;
  }

  std::filesystem::path dir;  // the test's content folder; empty on the shipped content
  size_t logMark = 0;         // index in DebugLog().Lines() of the first line Logged() reads
  std::unique_ptr<Engine> engine;
};

}  // namespace outpost::test
