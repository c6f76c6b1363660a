// The player's health, pain flash, inventory and view.
#include <cmath>

#include "platform/ai/TeamMember.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/fps/PainHud.h"
#include "platform/fps/PlayerInventory.h"
#include "tests/platform/fps/FpsFixture.h"

namespace outpost::test {

TEST_F(FpsTest, DamageMessageLowersHealthAndReportsDeathOnce) {
  LoadRange();
  int deaths = 0;
  std::vector<float> taken;
  // The component serves here only as the owner passed to Subscribe; its own flash plays no part
  // in this test.
  auto* anchor = player->GetComponent<PainHud>();
  Health().OnDeath.Subscribe(anchor, [&] { ++deaths; });
  Health().OnDamaged.Subscribe(anchor, [&](float d) { taken.push_back(d); });

  EXPECT_TRUE(engine->Objects().SendMessage(player, "Damage", OpArg(30.0f)));
  EXPECT_FLOAT_EQ(Health().CurrentHealth, 70);
  // 100 damage meets the 70 health left, so health stops at 0 and OnDamaged reports 70.
  engine->Objects().SendMessage(player, "Damage", OpArg(100.0f));
  EXPECT_FLOAT_EQ(Health().CurrentHealth, 0);
  EXPECT_TRUE(Health().IsDead());
  ASSERT_NE(player->GetComponent<TeamMember>(), nullptr);
  EXPECT_TRUE(player->GetComponent<TeamMember>()->down) << "soldiers stop choosing a dead player";
  // A hit on a dead player must be ignored entirely: it adds neither a second death nor a third
  // entry to the damage list.
  engine->Objects().SendMessage(player, "Damage", OpArg(10.0f));
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(taken, (std::vector<float>{30, 70})) << "only the health actually lost is reported";

  // Bad amounts change nothing; a refill makes the player alive again and able to die again.
  Health().SetHealth(50);
  // Raising health above zero clears the flag that death set, so the player counts as a target
  // again.
  EXPECT_FALSE(player->GetComponent<TeamMember>()->down);
  // NAN needs its own rejection because every ordered comparison with it is false, and one
  // subtraction would turn health into NAN for good.
  for (float bad : {-5.0f, NAN, INFINITY}) Health().Damage(bad);
  EXPECT_FLOAT_EQ(Health().CurrentHealth, 50);
  Health().SetHealth(500);
  EXPECT_FLOAT_EQ(Health().CurrentHealth, 100) << "held within 0..maxHealth";
  Health().Damage(100);
  // The first death happened before the refill; a count of 2 shows that the refill made death
  // reportable again.
  EXPECT_EQ(deaths, 2);
}

TEST_F(FpsTest, GodModeTakesNoDamage) {
  LoadRange();
  Health().god = true;
  engine->Objects().SendMessage(player, "Damage", OpArg(60.0f));
  EXPECT_FLOAT_EQ(Health().CurrentHealth, 100);
}

TEST_F(FpsTest, PainFlashFadesAndItsDrawingCanBeSwitchedOff) {
  LoadRange();
  auto* hud = player->GetComponent<PainHud>();
  ASSERT_NE(hud, nullptr);
  Health().Damage(25);
  // No frame has run since the damage, so the flash is still at full strength.
  EXPECT_FLOAT_EQ(hud->VisibleAlpha(), 1.0f);
  hud->SetDrawing(false);
  EXPECT_FLOAT_EQ(hud->VisibleAlpha(), 0.0f) << "drawing off hides the flash";
  // Switching drawing off changes only what is visible; the underlying alpha is kept.
  EXPECT_GT(hud->alpha, 0.0f);
  hud->SetDrawing(true);
  // The extra 0.1 s is six frames of margin beyond the fade time.
  Seconds(hud->fadeSeconds + 0.1);
  EXPECT_FLOAT_EQ(hud->VisibleAlpha(), 0.0f) << "the flash fades out";
}

TEST_F(FpsTest, InventoryGivesItemsUpToTheirCaps) {
  LoadRange();
  auto* inv = player->GetComponent<PlayerInventory>();
  ASSERT_NE(inv, nullptr);
  // One pistol is allowed by the prefab and one by this entry, so two are given and the third is
  // refused.
  inv->itemCaps.push_back({"Pistol01", 1});  // a second cap of the same type adds to it
  struct Case {
    const char* type;
    bool given;
  } cases[] = {{"AssaultRifle01", true}, {"AssaultRifle01", false}, {"Pistol01", true},
               {"Pistol01", true},       {"Pistol01", false},       {"Rocket01", false}};
  // The order of the cases matters, because each successful gift counts toward the cap for the
  // next item of that type.
  for (const Case& c : cases) EXPECT_EQ(inv->TryGiveItem(c.type, 0), c.given) << c.type;
  EXPECT_EQ(inv->Count("AssaultRifle01"), 1);
  EXPECT_EQ(inv->Count("Pistol01"), 2);
  EXPECT_EQ(inv->Count("Rocket01"), 0);
}

TEST_F(FpsTest, LookFollowsTheLookAxesWithSensitivityAndPitchLimits) {
  LoadRange();
  auto& fp = Controller();
  fp.horizontalSensitivity = 2;
  fp.verticalSensitivity = 0.5f;
  Input& in = engine->Get<Input>();
  in.AddAxisDelta("Mouse X", 10);  // 10 units × 2 × 0.2° = 4°
  in.AddAxisDelta("Mouse Y", 10);  // 10 units × 0.5 × 0.2° = 1°
  Frames(1);
  EXPECT_NEAR(fp.yaw, 4, 1e-4);
  EXPECT_NEAR(fp.pitch, 1, 1e-4);
  Frames(1);
  EXPECT_NEAR(fp.yaw, 4, 1e-4) << "look input lasts one frame";
  // 100000 units × 0.5 × 0.2° would be 10000°, far beyond any pitch limit, so the result must be
  // exactly maxPitch.
  in.AddAxisDelta("Mouse Y", 100000);
  Frames(1);
  EXPECT_FLOAT_EQ(fp.pitch, fp.maxPitch);
  Vec3 view = player->GetComponentInChildren<FpsCamera>()->GetEntity()->Forward();
  // Forward has unit length, so its height component is the sine of the pitch.
  EXPECT_NEAR(view.y, std::sin(fp.maxPitch * kDegToRad), 1e-4) << "the camera looks up";
}

// Walking speed by stance: the run button speeds up only forward walking, not crouched.
TEST_F(FpsTest, RunningIsFasterForwardOnlyAndNotCrouched) {
  struct Case {
    const char* what;
    float moveX, moveY;
    bool sprint, crouch;
    float speed;  // m/s expected
  } cases[] = {
      {"walk", 0, 1, false, false, 5}, {"run", 0, 1, true, false, 7},
      {"run sideways", 1, 0, true, false, 5}, {"run crouched", 0, 1, true, true, 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new engine, so held axes, the sprint button and the crouch of one case
    // cannot affect the next.
    TearDown();
    SetUp();
    LoadRange();
    Input& in = engine->Get<Input>();
    player->GetComponent<FpsInput>()->SetCrouch(c.crouch);
    Frames(5);
    const Vec3 from = player->Position();
    in.SetAxis("Horizontal", c.moveX);
    in.SetAxis("Vertical", c.moveY);
    if (c.sprint) in.PressButton("Sprint");
    // 60 frames make one second, so the metres moved can be compared directly with the speed in
    // m/s.
    Frames(60);
    Vec3 moved = player->Position() - from;
    moved.y = 0;
    // The tolerance allows for getting up to speed, yet stays well below the 2 m/s gap between
    // walking and running.
    EXPECT_NEAR(Length(moved), c.speed, 0.35f);
  }
}

}  // namespace outpost::test
