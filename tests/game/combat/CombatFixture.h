#pragma once
// A player's view of combat: the small range of tests/data/scenes/combat_range.json (the
// repository's Player prefab, the control shell, the weapon switcher and its panel, popups,
// a soldier target at 10 m, an explosive barrel with one soldier beside it and one far off,
// a smoke grenade and a wall) on a headless engine with physics. The selection arrives from
// "the menu" as a holder that survives loads. Tests click, run frames, fire real hit scans
// and read labels, fields and stored values.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/GameClasses.h"
#include "game/combat/BulletHitRules.h"
#include "game/combat/FloatingTextController.h"
#include "game/combat/SwtichingWeaponsScript.h"
#include "game/combat/ToGetActiveWeaponStatus.h"
#include "game/core/UserStatsHolder.h"
#include "game/level/EpisodeOneManagerScript.h"
#include "game/level/LevelManagerScript.h"
#include "game/level/LevelPlacementManager.h"
#include "game/level/LevelSeams.h"
#include "platform/PlatformModules.h"
#include "platform/ai/SoldierHealth.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/fps/Bullet.h"
#include "platform/fps/CrosshairTracker.h"
#include "platform/fps/FpsCamera.h"
#include "platform/fps/FpsPlayer.h"
#include "platform/fps/WeaponHolder.h"
#include "platform/physics/PhysicsModules.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace outpost::test {

class CombatTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  void SetUp() override {
    namespace fs = std::filesystem;
    RegisterGameClasses();
    DebugLog().SetEchoToStderr(false);
    level_seams::ResetLogOnce();
    logMark = DebugLog().Lines().size();
    dir = fs::temp_directory_path() / ("outpost-combat-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    const fs::path content(OUTPOST_CONTENT_DIR);
    fs::create_directory_symlink(content / "prefabs", dir / "prefabs");
    fs::copy_file(content / ".." / "tests" / "data" / "scenes" / "combat_range.json", dir / "scenes" / "combat_range.json");
    std::ofstream(dir / "scenes" / "build.json") << R"({"scenes": ["combat_range"]})";
    ClearClassRefs();
    EngineConfig cfg;
    cfg.contentDir = dir.string();
    engine = std::make_unique<Engine>(cfg);
    InstallPlatformModules(*engine);
    InstallPhysicsModules(*engine);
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
    EpisodeOneManagerScript::instance.Clear();
    SwtichingWeaponsScript::instanse.Clear();
    ToGetActiveWeaponStatus::instance.Clear();
    ToGetActiveWeaponStatus::eventHandler.Clear();
    FloatingTextController::instance.Clear();
  }

  // The selection as the menu leaves it, the stored keys the level reads, then the range and
  // its first frame. Automatic fire is switched off so that only the test's shots leave.
  void Play(int mode, int storedWeapon = 0, int tdm = 0) {
    Entity* holder = engine->CreateEntity("MenuHolder");
    holder->SetTag("MainDataHolder");
    auto* h = holder->AddComponent<UserStatsHolder>();
    h->modeID = mode;
    h->selectedLevelID = 1;
    h->selectedEnvID = 1;
    h->tdmID = tdm;
    Store().SetInt("EW", storedWeapon);
    ASSERT_TRUE(engine->LoadSceneNow("combat_range")) << engine->LastLoadError();
    Frame();
    player = &Get("Player");
    if (auto* tracker = player->GetComponent<CrosshairTracker>()) tracker->SetAutoFire(false);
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
  WeaponHolder& Weapons() { return *player->GetComponent<WeaponHolder>(); }
  const std::string& InHand() { return Weapons().CurrentWeaponName(); }
  SwtichingWeaponsScript& Switcher() { return *SwtichingWeaponsScript::instanse.get(); }
  LevelPlacementManager& Lpm() { return *Get("LevelPlacementManager").GetComponent<LevelPlacementManager>(); }
  SoldierHealth& HealthOf(const std::string& soldier) { return *Get(soldier).GetComponent<SoldierHealth>(); }
  Entity* Camera() { return player->GetComponentInChildren<FpsCamera>(true)->GetEntity(); }

  // The bullet of the weapon in hand, running the game's hit rules as every player bullet does.
  Bullet& ArmedBullet() {
    Bullet* b = Weapons().CurrentBullet();
    if (!b) throw std::runtime_error("no bullet in hand");
    b->onHit = ApplyBulletHitRules;
    return *b;
  }
  // One real hit scan from the player's eye at a world point; returns whether it hit.
  bool ShootAt(Vec3 point) {
    Vec3 eye = Camera()->Position();
    return ArmedBullet().Fire(eye, Normalized(point - eye), 200, player);
  }
  bool ShootAt(const std::string& path) { return ShootAt(Get(path).Position()); }
  // Turns the view so that it looks at a world point.
  void LookAt(Vec3 point) {
    Vec3 d = point - Camera()->Position();
    float yaw = std::atan2(d.x, d.z) * 57.29578f;
    float pitch = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 57.29578f;
    player->GetComponent<FpsPlayer>()->SetLook(yaw, pitch);
  }

  int Popups() {
    int n = 0;
    for (auto& c : Get("Canvas").Children())
      if (c->Name() == "FloatingText" && c->IsAlive() && !c->IsPendingDestroy()) ++n;
    return n;
  }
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
  Entity* player = nullptr;
};

}  // namespace outpost::test
