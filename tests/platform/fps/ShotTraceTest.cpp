// The shot ring the renderer draws tracers from: the player's hit scans and a soldier's
// shots land in it with where they went and whose side fired; it keeps the newest shots.
#include "platform/ai/SoldierGun.h"
#include "platform/ai/TeamMember.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/fps/ShotTrace.h"
#include "platform/physics/BoxCollider.h"
#include "tests/platform/fps/FpsFixture.h"

namespace outpost::test {

TEST_F(FpsTest, ShotsOfThePlayerAndOfASoldierAreTracedWithTheirEndsAndSides) {
  LoadRange(R"({"name": "Wall", "position": [0, 1.5, 8], "components": [{"type": "BoxCollider", "size": [6, 3, 0.4]}]})");
  EXPECT_EQ(engine->Find<ShotTrace>(), nullptr) << "nothing is recorded before a shot";
  ASSERT_TRUE(Holder().SetWeapon("8AssaultSniper"));
  Seconds(1);
  ASSERT_EQ(Run("fire"), Console::kOk) << out.str();
  const ShotTrace* trace = engine->Find<ShotTrace>();
  ASSERT_NE(trace, nullptr);
  ASSERT_EQ(trace->Size(), 1u);
  const ShotRecord& mine = trace->At(0);
  Vec3 eye = engine->Scenes().ActiveScene()->FindPath("Player/Camera")->Position();
  EXPECT_EQ(mine.serial, 1u);
  EXPECT_TRUE(mine.hit);
  EXPECT_NEAR(Length(mine.origin - eye), 0, 1e-4);
  EXPECT_NEAR(mine.end.z, 7.8f, 0.05f) << "stops on the wall's near face";
  EXPECT_EQ(mine.team, 0);
  EXPECT_EQ(mine.shooterId, player->Id());
  EXPECT_NEAR(mine.time, engine->GetTime().time, 0.05);

  // A soldier behind the player shoots at it from 20 m, away from the wall.
  Entity* soldier = engine->Objects().CreateEntity("Soldier");
  soldier->SetPosition({0, 0, -20});
  soldier->AddComponent<TeamMember>()->team = 1;
  auto* gun = soldier->AddComponent<SoldierGun>();
  Frames(1);
  gun->SetTarget(player->GetComponent<TeamMember>());
  gun->Fire();
  ASSERT_EQ(trace->Size(), 2u);
  const ShotRecord& theirs = trace->At(1);
  EXPECT_EQ(theirs.serial, 2u);
  EXPECT_EQ(theirs.team, 1);
  EXPECT_EQ(theirs.shooterId, soldier->Id());
  EXPECT_NEAR(theirs.origin.z, -20, 1e-4);
  EXPECT_GT(theirs.end.z, -20.0f);

  // A miss (looking up, at the sky) ends at the weapon's range.
  Controller().SetLook(0, 80);
  Seconds(1.1);
  ASSERT_EQ(Run("fire"), Console::kOk) << out.str();
  ASSERT_EQ(trace->Size(), 3u);
  EXPECT_FALSE(trace->At(2).hit);
  EXPECT_GT(Length(trace->At(2).end - trace->At(2).origin), 50.0f);
}

TEST(ShotTraceRing, KeepsTheNewestShotsOldestFirst) {
  ShotTrace ring;
  const size_t n = ShotTrace::kCapacity + 5;
  for (size_t i = 0; i < n; ++i) ring.Record({0, Vec3{static_cast<float>(i), 0, 0}, {}, 0, 0, -1, false});
  ASSERT_EQ(ring.Size(), ShotTrace::kCapacity);
  EXPECT_EQ(ring.LastSerial(), n);
  EXPECT_EQ(ring.At(0).serial, 6u);
  EXPECT_EQ(ring.At(0).origin.x, 5.0f);
  EXPECT_EQ(ring.At(ShotTrace::kCapacity - 1).serial, n);
}

}  // namespace outpost::test
