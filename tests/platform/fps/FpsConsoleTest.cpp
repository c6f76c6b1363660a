// The console commands for play.
#include "tests/platform/fps/FpsFixture.h"

namespace outpost::test {

TEST_F(FpsTest, ConsoleSetsHealthDamagesAndGodMode) {
  LoadRange();
  // Run returns the status of the last line, here the expect, which matches the health in the
  // player's printed state.
  EXPECT_EQ(Run("player health 40\nexpect player ~ \"health\": 40\n"), Console::kOk) << out.str();
  EXPECT_EQ(Run("player damage 15"), Console::kOk) << out.str();
  // Health goes 40 - 15 = 25, stays at 25 under god mode, then drops to 10 once it is off, which
  // shows the switch works both ways.
  EXPECT_FLOAT_EQ(Health().CurrentHealth, 25);
  EXPECT_EQ(Run("player god on\nplayer damage 15"), Console::kOk) << out.str();
  EXPECT_FLOAT_EQ(Health().CurrentHealth, 25);
  EXPECT_EQ(Run("player god off\nplayer damage 15"), Console::kOk);
  EXPECT_FLOAT_EQ(Health().CurrentHealth, 10);
  // Each line runs as its own script, since Run would otherwise report only the last one. They
  // cover missing, non-numeric, negative and unknown arguments.
  for (const char* bad : {"player health", "player health lots", "player damage -3", "player god maybe",
                          "player teleport 1 2", "player look 1", "weapon RayGun", "aim Nowhere"})
    EXPECT_EQ(Run(bad), Console::kError) << bad;
}

TEST_F(FpsTest, ConsoleTeleportsLooksAimsSwitchesAndFires) {
  LoadRange(R"({"name": "Dummy", "position": [10, 0, 10], "children": [
    {"name": "Head", "tag": "Head", "position": [0, 1.6, 0]}]})");
  ASSERT_EQ(Run("player teleport 0 0 -5\nplayer look 90 10"), Console::kOk) << out.str();
  EXPECT_NEAR(player->Position().z, -5, 1e-4);
  EXPECT_NEAR(Controller().yaw, 90, 1e-4);
  EXPECT_NEAR(Controller().pitch, 10, 1e-4);

  ASSERT_EQ(Run("aim Dummy"), Console::kOk) << out.str();
  Vec3 eye = player->GetComponentInChildren<FpsCamera>()->GetEntity()->Position();
  // The command names Dummy, yet the expected point is its Head child, 1.6 m above the base. Both
  // vectors have unit length, so a dot product of 1 means the same direction.
  Vec3 want = Normalized(Vec3{10, 1.6f, 10} - eye);
  EXPECT_NEAR(Dot(Controller().ViewDirection(), want), 1, 1e-4) << "the view is on the head";

  ASSERT_EQ(Run("weapon 4Famas_F1\nwait 1\nfire\nfire"), Console::kOk) << out.str();
  EXPECT_EQ(Holder().CurrentWeaponName(), "4Famas_F1");
  // There is no wait between the two fire commands, so just one round leaves the magazine and the
  // reserve stays at 120.
  EXPECT_EQ(Holder().AmmoOf("4Famas_F1")->inMagazine, 29) << "one trigger pull each; the second is too soon";
  EXPECT_EQ(Run("expect player ~ \"weapon\": \"4Famas_F1\"\nexpect player ~ \"ammo\": \\[29, 120\\]"), Console::kOk)
      << out.str();
}

}  // namespace outpost::test
