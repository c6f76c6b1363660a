#pragma once
// A small fixture for the first-person framework: a content folder of its own holding the
// repository's Player prefab and a scene built per test, an engine with the platform modules,
// and helpers to step time and drive the console.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/GameClasses.h"
#include "platform/PlatformModules.h"
#include "platform/console/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/fps/Bullet.h"
#include "platform/fps/FpsCamera.h"
#include "platform/fps/FpsPlayer.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "platform/fps/WeaponHolder.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace outpost::test {

// The autopilot's room: five template soldiers around the sandbox's middle (objects for
// LoadSandbox).
inline const char* kFiveSoldiers = R"(
  {"name": "Soldier1", "prefab": "Soldier", "position": [-16, 0, -4]},
  {"name": "Soldier2", "prefab": "Soldier", "position": [16, 0, -4]},
  {"name": "Soldier3", "prefab": "Soldier", "position": [-16, 0, 4]},
  {"name": "Soldier4", "prefab": "Soldier", "position": [16, 0, 4]},
  {"name": "Soldier5", "prefab": "Soldier", "position": [0, 0, 14]})";

// Records the "Damage" messages an object receives.
class DamageProbe : public Component {
 public:
  std::vector<float> received;
  void Damage(float amount) { received.push_back(amount); }
  static void Reflect(ClassBuilder<DamageProbe>& c) { c.Op("Damage", &DamageProbe::Damage); }
};

class FpsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterGameClasses();
    if (!Registry::Get().Find("DamageProbe")) Registry::Get().Add<DamageProbe>("DamageProbe");
  }
  void SetUp() override {
    DebugLog().SetEchoToStderr(false);
    namespace fs = std::filesystem;
    dir = fs::temp_directory_path() / ("outpost_fps_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "prefabs");
    for (const char* prefab : {"Player.json", "Soldier.json"})
      fs::copy_file(fs::path(OUTPOST_CONTENT_DIR) / "prefabs" / prefab, dir / "prefabs" / prefab);
    Write("scenes/build.json", R"({"scenes": ["Range"]})");
  }
  void TearDown() override {
    console.reset();
    engine.reset();
    std::filesystem::remove_all(dir);
    DebugLog().SetEchoToStderr(true);
  }

  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }

  // Builds the scene "Range": a floor, the player (from the prefab) at the origin facing +Z,
  // plus `objects` (JSON list items) and `templates`.
  void LoadRange(const std::string& objects = "", const std::string& templates = "", uint64_t seed = 1) {
    std::string text = R"({"name": "Range", "objects": [{"name": "Player", "prefab": "Player"})" +
                       (objects.empty() ? std::string() : ", " + objects) + R"(], "templates": [)" + templates +
                       R"(], "geometry": {"boxes": [{"name": "Floor", "position": [0, -0.5, 0], "size": [200, 1, 200], "surface": "Concrete", "color": [0.6, 0.6, 0.6]}]}})";
    Start(text, seed);
  }
  // The physics sandbox (walls, huts, crates, a navigation mesh) with the player at its start
  // point and `objects` added.
  void LoadSandbox(const std::string& objects, uint64_t seed) {
    std::ifstream in(std::filesystem::path(OUTPOST_CONTENT_DIR) / "scenes" / "Sandbox.json");
    Json scene = Json::parse(in);
    scene["name"] = "Range";
    Json playerObject = {{"name", "Player"}, {"prefab", "Player"}, {"position", {0, 0, -12}}};
    scene["objects"].push_back(playerObject);
    for (auto& o : Json::parse("[" + objects + "]")) scene["objects"].push_back(o);
    Start(scene.dump(), seed);
  }
  void Start(const std::string& text, uint64_t seed) {
    Write("scenes/Range.json", text);
    EngineConfig cfg;
    cfg.contentDir = dir.string();
    cfg.seed = seed;
    engine = std::make_unique<Engine>(cfg);
    InstallPlatformModules(*engine);
    if (beforeLoad) beforeLoad(*engine);
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("Range")) << engine->Scenes().LastLoadError();
    Frames(1);
    player = engine->Scenes().ActiveScene()->FindPath("Player");
    ASSERT_NE(player, nullptr);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->RunFrame(1.0 / 60);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

  // Runs console lines; returns the status of the last.
  int Run(const std::string& lines) {
    if (!console) console = std::make_unique<Console>(*engine, out);
    return console->RunScript(lines, "test");
  }

  WeaponHolder& Holder() { return *player->GetComponent<WeaponHolder>(); }
  PlayerDamageHandler& Health() { return *player->GetComponent<PlayerDamageHandler>(); }
  FpsPlayer& Controller() { return *player->GetComponent<FpsPlayer>(); }

  std::filesystem::path dir;
  std::unique_ptr<Engine> engine;
  std::function<void(Engine&)> beforeLoad;  // runs on each new engine before its scene loads
  std::ostringstream out;
  std::unique_ptr<Console> console;
  Entity* player = nullptr;
};

}  // namespace outpost::test
