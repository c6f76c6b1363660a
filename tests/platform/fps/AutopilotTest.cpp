// The autopilot against soldiers in the physics sandbox, and sent to press a widget.
#include <cstdio>

#include "platform/ai/SoldierHealth.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/fps/Autopilot.h"
#include "tests/platform/fps/FpsFixture.h"

namespace outpost::test {

// The frame the last of five soldiers fell on, -1 if some stand after three minutes.
class AutopilotRoom : public FpsTest {
 protected:
  // Plays one sandbox match with the autopilot and reports the player's health through healthLeft.
  // A result of -1 also covers a failed load, a refused console script and the player's own death;
  // on the first two healthLeft keeps the caller's value.
  int ClearRoom(uint64_t seed, float* healthLeft) {
    LoadSandbox(kFiveSoldiers, seed);
    // A fatal assertion inside Start only returns from Start, so without this check the code below
    // would go on with a missing engine or player.
    if (HasFatalFailure()) return -1;
    // The sniper rifle: one head shot fells a soldier, which a bot that prefers heads uses.
    if (Run("weapon 8AssaultSniper\nautopilot on") != Console::kOk) {
      ADD_FAILURE() << out.str();
      return -1;
    }
    // The list is collected once and reread after every frame, so the count relies on fallen
    // soldiers keeping their component.
    auto soldiers = engine->Objects().FindComponents<SoldierHealth>(true);
    EXPECT_EQ(soldiers.size(), 5u);
    // 180 * 60 is 10800 frames of 1/60 s, three minutes of game time.
    for (int frame = 0; frame < 180 * 60; ++frame) {
      Frames(1);
      int standing = 0;
      for (SoldierHealth* s : soldiers) standing += s->IsDead() ? 0 : 1;
      if (standing == 0) {
        *healthLeft = Health().CurrentHealth;
        return frame;
      }
      if (Health().IsDead()) {
        std::printf("autopilot died at frame %d, %d standing, status %s\n", frame, standing,
                    player->GetComponent<Autopilot>()->status.c_str());
        break;
      }
    }
    *healthLeft = Health().CurrentHealth;
    return -1;
  }
};

TEST_F(AutopilotRoom, ClearsARoomOfFiveSoldiersInARepeatableNumberOfFrames) {
  float health1 = 0, health2 = 0;
  int first = ClearRoom(7, &health1);
  // Copied out now because TearDown destroys the engine that owns the player; the pointer may be
  // null if loading failed.
  std::string status = player ? player->GetComponent<Autopilot>()->status : "";
  TearDown();
  SetUp();
  int again = ClearRoom(7, &health2);
  ASSERT_GT(first, 0) << "the room was not cleared (player health " << health1 << ", " << status << ")";
  EXPECT_EQ(first, again);
  EXPECT_EQ(health1, health2);
  std::printf("autopilot: five soldiers down at frame %d (seed 7), health left %.0f\n", first, health1);
}

TEST_F(FpsTest, AutopilotWalksToAPointAndPressesTheWidgetThere) {
  // The button sets health to 42, a value the full-health player cannot have by chance.
  LoadRange(R"({"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiRect", "size": [1280, 720]}],
    "children": [{"name": "PlantButton", "components": [{"type": "UiRect", "size": [200, 80]},
      {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Player", "call": "PlayerDamageHandler.SetHealth", "arg": 42}]}]}]})");
  ASSERT_EQ(Run("autopilot goto 6 0 8 Canvas/PlantButton"), Console::kOk) << out.str();
  // Gives up after 600 frames, ten seconds of game time, if the goal is never reached.
  for (int f = 0; f < 60 * 10 && player->GetComponent<Autopilot>()->hasGoal; ++f) Frames(1);
  Frames(3);
  Vec3 at = player->Position();
  EXPECT_LT(Distance(Vec3{at.x, 0, at.z}, Vec3{6, 0, 8}), 1.5f);
  EXPECT_FLOAT_EQ(Health().CurrentHealth, 42) << "the button was pressed through the input service";
}

}  // namespace outpost::test
