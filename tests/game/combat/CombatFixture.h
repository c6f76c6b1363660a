#pragma once
// A player's view of combat: the small range of tests/data/scenes/combat_range.json (the
// repository's Player prefab, the control shell, the weapon switcher and its panel, popups,
// a soldier target at 10 m, an explosive barrel with one soldier beside it and one far off,
// a smoke grenade and a wall) on a headless engine with physics. The selection arrives from
// "the menu" as a holder that survives loads. Tests click, run frames, fire real hit scans
// and read labels, fields and stored values.
#include <cmath>
#include <stdexcept>
#include <string>

#include "game/combat/BulletHitRules.h"
#include "game/combat/FloatingTextController.h"
#include "game/combat/SwtichingWeaponsScript.h"
#include "game/combat/ToGetActiveWeaponStatus.h"
#include "game/core/UserStatsHolder.h"
#include "game/level/EpisodeOneManagerScript.h"
#include "game/level/LevelManagerScript.h"
#include "game/level/LevelPlacementManager.h"
#include "platform/ai/SoldierHealth.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/fps/Bullet.h"
#include "platform/fps/CrosshairTracker.h"
#include "platform/fps/FpsCamera.h"
#include "platform/fps/FpsPlayer.h"
#include "platform/fps/WeaponHolder.h"
#include "tests/game/GameSceneTest.h"

namespace outpost::test {

class CombatTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    MakeContentFolder("combat", {"combat_range"});
    AddScene(TestScene("combat_range"));
    StartEngine();
  }


  // The selection as the menu leaves it, the stored keys the level reads, then the range and
  // its first frame. Automatic fire is switched off so that only the test's shots leave.
  void Play(int mode, int storedWeapon = 0, int tdm = 0) {
    MenuSelection(mode, 1, 1, tdm);
    Store().SetInt("EW", storedWeapon);
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("combat_range")) << engine->Scenes().LastLoadError();
    Frame();
    player = &Get("Player");
    if (auto* tracker = player->GetComponent<CrosshairTracker>()) tracker->SetAutoFire(false);
  }

  WeaponHolder& Weapons() { return *player->GetComponent<WeaponHolder>(); }
  const std::string& InHand() { return Weapons().CurrentWeaponName(); }
  SwtichingWeaponsScript& Switcher() { return *SwtichingWeaponsScript::instanse.Last(*engine); }
  LevelPlacementManager& Lpm() { return *Get("LevelPlacementManager").GetComponent<LevelPlacementManager>(); }
  SoldierHealth& HealthOf(const std::string& soldier) { return *Get(soldier).GetComponent<SoldierHealth>(); }
  Entity* Camera() { return player->GetComponentInChildren<FpsCamera>(true)->GetEntity(); }

  // The bullet of the weapon in hand; the weapon switcher gives it the game's hit rules when
  // it is first drawn.
  Bullet& ArmedBullet() {
    Bullet* b = Weapons().CurrentBullet();
    if (!b) throw std::runtime_error("no bullet in hand");
    EXPECT_TRUE(static_cast<bool>(b->onHit)) << "the game's hit rules run on every hit of " << b->GetEntity()->Name();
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

  Entity* player = nullptr;
};

}  // namespace outpost::test
