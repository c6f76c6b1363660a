// The autoplay's objective planner on the shipped town, with the soldiers kept away so the
// walk alone shows: a barrel of the town stands between the player and the crate of level 50
// that its rounds send it to.
#include <string>

#include "game/autoplay/ObjectivePlanner.h"
#include "game/core/MainMenuMemory.h"
#include "platform/fps/Autopilot.h"
#include "platform/fps/WeaponHolder.h"
#include "tests/game/GameSceneTest.h"

namespace outpost::test {
namespace {

class ObjectivePlannerTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    StartEngine();
  }
  // Level `level` of "Env_1" as the menu starts it, its intro skipped, no soldier in town.
  void Play(int level) {
    MenuSelection(0, level).WeaponEquipedlID = 4;
    engine->Get<MainMenuMemory>().lastID = 5;
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("Env_1")) << engine->Scenes().LastLoadError();
    Get("SinglePlayerSet/EnemySpawner").SetActive(false);
    Seconds(1.2);
    if (Entity* skip = Find("Canvas/introSkip/skip"); skip && skip->ActiveInHierarchy())
      skip->GetComponent<Button>()->Press();
    Seconds(1.1);
  }
  // A frame of the run as the autoplay drives it: the engine, then the planner.
  void Step(ObjectivePlanner& planner, Autopilot& pilot) {
    Frame();
    planner.Step(&pilot);
  }
};

TEST_F(ObjectivePlannerTest, LowRoundsWalkAroundABarrelToTheNearestCrate) {
  Play(50);
  Entity& player = Get("Player");
  ASSERT_NE(Find("Barrels/barrel_1"), nullptr);
  ASSERT_NE(Find("LevelPlacementManager/Level50/crate_3"), nullptr);
  // Just north of the barrel at (-5.6, -20); the crate is 5.7 m south-east, past it.
  player.SetPosition({-5.66f, 0, -19.25f});
  player.MarkTeleported();
  auto* holder = player.GetComponent<WeaponHolder>();
  ASSERT_NE(holder, nullptr);
  WeaponAmmo* ammo = holder->AmmoOf(holder->currentWeapon);
  ASSERT_NE(ammo, nullptr) << holder->currentWeapon;
  ammo->reserve = 0;
  ammo->inMagazine = 10;

  auto* pilot = player.AddComponent<Autopilot>();  // as the autoplay gives it the player
  ObjectivePlanner planner(*engine, false);
  for (int i = 0; i < 60 * 20 && Find("LevelPlacementManager/Level50/crate_3"); ++i) Step(planner, *pilot);
  EXPECT_EQ(Find("LevelPlacementManager/Level50/crate_3"), nullptr)
      << "the crate is still there; the player stands at " << player.Position().x << ", " << player.Position().z;
  EXPECT_EQ(planner.Counts().crates, 1);
  EXPECT_GT(planner.RoundsLeft(), 10) << "the crate gave the rounds back";
}

// A gun with no round left while soldiers are still to come is changed with the weapon
// buttons for another one the player owns (the pistol of a new save).
TEST_F(ObjectivePlannerTest, AnEmptyGunIsChangedForAnotherOneOwned) {
  Play(13);
  Entity& player = Get("Player");
  auto* holder = player.GetComponent<WeaponHolder>();
  ASSERT_NE(holder, nullptr);
  const std::string empty = holder->currentWeapon;
  WeaponAmmo* ammo = holder->AmmoOf(empty);
  ASSERT_NE(ammo, nullptr) << empty;
  ammo->reserve = 0;
  ammo->inMagazine = 0;
  auto* pilot = player.AddComponent<Autopilot>();
  ObjectivePlanner planner(*engine, false);
  for (int i = 0; i < 60 * 3; ++i) Step(planner, *pilot);
  EXPECT_TRUE(planner.RanDry());
  EXPECT_NE(holder->currentWeapon, empty);
  EXPECT_GT(planner.RoundsLeft(), 0) << holder->currentWeapon;
}

}  // namespace
}  // namespace outpost::test
