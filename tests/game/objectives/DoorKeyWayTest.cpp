// Level 3 of the objectives scene: a door worked once the soldiers are dead, the distance
// read-out to it, a key, a waypoint chain, a weapon crate and a taunting character.
#include <cmath>
#include <set>

#include "game/objectives/DoorOpeningScript.h"
#include "game/objectives/NavigationManager.h"
#include "platform/anim/Animator.h"
#include "platform/fps/WeaponHolder.h"
#include "platform/physics/BoxCollider.h"
#include "tests/game/objectives/ObjectiveFixture.h"

namespace outpost::test {
namespace {

using DoorKeyWayTest = ObjectiveTest;

constexpr const char* L = "LevelPlacementManager/Level3";

std::string P(const char* part) { return std::string(L) + part; }

TEST_F(DoorKeyWayTest, TheDoorOpensOnlyForAPlayerWhoStaysInItsZoneAfterTheLastKill) {
  Play(0, 3);
  auto& door = *Get(P("/doorZone")).GetComponent<DoorOpeningScript>();
  StandAt(P("/doorZone"));
  Seconds(3);
  EXPECT_FALSE(door.allEnemyDie);
  EXPECT_FALSE(Active(P("/hud/door"))) << "the zone is off while soldiers live";
  EXPECT_FLOAT_EQ(Fill(P("/hud/door/bar")), 1);

  StandAt(Vec3{0, 0, 0});
  Lpm().remainingEnemy = 0;
  Frame();
  EXPECT_TRUE(door.allEnemyDie);
  EXPECT_TRUE(Get(P("/doorZone")).GetComponent<BoxCollider>()->Enabled());
  StandAt(P("/doorZone"));
  EXPECT_TRUE(Active(P("/hud/door")));
  Seconds(1.5);
  EXPECT_LT(Fill(P("/hud/door/bar")), 0.8f);
  EXPECT_GT(Fill(P("/hud/door/bar")), 0.2f);
  StandAt(Vec3{0, 0, 0});  // half drained: out
  EXPECT_FLOAT_EQ(Fill(P("/hud/door/bar")), 1) << "refilled";
  EXPECT_FALSE(Active(P("/hud/door")));
  EXPECT_TRUE(door.isPlayerExit);
  MarkLog();

  StandAt(P("/doorZone"));
  const double in = engine->GetTime().time;
  while (!door.progressionDone && engine->GetTime().time - in < 5) Frame();
  EXPECT_NEAR(engine->GetTime().time - in, DoorOpeningScript::kDrainSeconds, 0.05) << "a fresh drain, not the old one";
  EXPECT_TRUE(door.progressionDone);
  EXPECT_FALSE(Get(P("/doorZone")).GetComponent<BoxCollider>()->Enabled());
  Frames(2);
  EXPECT_EQ(Get(P("/door")).GetComponent<Animator>()->CurrentState(), "open");
  EXPECT_EQ(LoggedCount("entered"), 1);
  EXPECT_GT(LoggedCount("staying"), 50) << "every physics step inside";
  Seconds(4.9);
  EXPECT_FALSE(Active("Canvas/MissionComplete"));
  Seconds(0.2);
  EXPECT_TRUE(Active("Canvas/MissionComplete"));
}

TEST_F(DoorKeyWayTest, TheDistanceReadOutAndTheKey) {
  Play(0, 3);
  EXPECT_TRUE(Active(P("/hud/keys"))) << "the layout shows its keys display";
  StandAt(Vec3{0, 0, 5});
  EXPECT_EQ(Label(P("/hud/distance")), "10 m");
  StandAt(P("/key"));
  EXPECT_EQ(Sprite(P("/hud/keys/icon")), "key_taken");
  EXPECT_EQ(Label(P("/hud/keys/count")), "1/1");
  EXPECT_FALSE(Get(P("/key")).ActiveSelf());
}

// The arrow points at the current waypoint as the player faces; any waypoint entered for the
// first time moves the chain on; past the last one the arrow keeps its last look.
TEST_F(DoorKeyWayTest, TheWaypointChain) {
  Play(0, 3);
  auto& chain = *Get(P("/chain")).GetComponent<NavigationManager>();
  StandAt(Vec3{0, 0, -30});  // facing +z; w0 stands 10 m to the right
  EXPECT_NEAR(Get(P("/hud/arrow")).LocalRotation().EulerAngles().z, std::fmod(90.0f + 180.0f, 360.0f), 0.5f);
  EXPECT_EQ(Label(P("/hud/chainDistance")), std::to_string(std::lround(Distance({0, 0, -30}, {-10, 1, -10}))) + " m");
  StandAt(P("/w1"));  // out of order
  EXPECT_EQ(chain.passTargerts, 1);
  EXPECT_EQ(chain.CurrentTarget(), nullptr) << "targets[1] was the waypoint passed";
  StandAt(P("/w0"));
  StandAt(P("/w2"));
  EXPECT_EQ(chain.passTargerts, 3);
  const Quat last = Get(P("/hud/arrow")).LocalRotation();
  StandAt(Vec3{-30, 0, 30});
  EXPECT_EQ(Get(P("/hud/arrow")).LocalRotation(), last);
  EXPECT_EQ(LoggedCount("Working"), 1) << "said once, not every frame";
}

// A crate draws weapon 6, 7 or 8 and gives every carried weapon its rounds back.
TEST_F(DoorKeyWayTest, ACrateGivesAHeavyWeaponAndTheRoundsBack) {
  std::set<std::string> drawn;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    EngineConfig cfg;
    cfg.seed = seed;
    StartEngine(cfg);
    Play(0, 3);
    auto& holder = *Get("Player").GetComponent<WeaponHolder>();
    holder.AmmoOf("4AssaultRifle")->reserve = 0;
    holder.AmmoOf("4AssaultRifle")->inMagazine = 3;
    StandAt(P("/crate"));
    EXPECT_EQ(Find(P("/crate")), nullptr);
    Seconds(0.5);
    drawn.insert(holder.CurrentWeaponName());
    EXPECT_EQ(holder.AmmoOf("4AssaultRifle")->reserve, 150);
    EXPECT_EQ(holder.AmmoOf("4AssaultRifle")->inMagazine, 30);
  }
  // Weapons 6 and 7 are the same item here, 8 the long-range one; nothing below 6 or above 8.
  EXPECT_EQ(drawn, (std::set<std::string>{"7GatlingGun", "8AssaultSniper"}));
}

TEST_F(DoorKeyWayTest, AMissionCharacterTauntsWithOneOfItsThreeTaunts) {
  Play(0, 3);
  std::set<std::string> seen;
  for (int i = 0; i < 30; ++i) {
    engine->Objects().SendMessage(&Get(P("/captive")), "TauntTriiger");
    Frame();
    seen.insert(Get(P("/captive")).GetComponent<Animator>()->CurrentState());
    Seconds(1.1);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"t2", "t3", "t4"}));
}

}  // namespace
}  // namespace outpost::test
