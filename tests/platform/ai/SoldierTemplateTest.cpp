// The soldier template as a level uses it: loaded from a scene, fighting with its animation.
#include "platform/ai/SoldierAnimation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "tests/platform/ai/SoldierFixture.h"

namespace outpost::test {
namespace {

using SoldierTemplate = SoldierTest;

TEST_F(SoldierTemplate, ASoldierFromTheTemplateIsComplete) {
  // Stops the test if loading fails, since the lookups below use objects from this scene.
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("SoldierArena")) << engine.Scenes().LastLoadError();
  engine.RunFrame(1.0 / 60);
  Entity* blue = engine.Scenes().ActiveScene()->FindPath("Blue");
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(blue->FindChild("Head")->Tag(), "Head");
  EXPECT_EQ(blue->FindChild("Body")->Tag(), "HitBox");
  EXPECT_EQ(blue->GetComponent<SoldierRagdoll>()->parts.size(), 2u);
  EXPECT_EQ(blue->GetComponent<SoldierAnimation>()->Playing(), "idle");
  EXPECT_TRUE(blue->GetComponent<NavMeshAgent>()->IsOnNavMesh());

  engine.Objects().SendMessage(blue->FindChild("Head"), "Damage", OpArg(10.0f));
  // The hit of 10 on the head must cost more than 10: 80 is what remains of 100 when the head
  // doubles the damage.
  EXPECT_FLOAT_EQ(blue->GetComponent<SoldierHealth>()->health, 80);
}

TEST_F(SoldierTemplate, AnimationFollowsTheSoldierAndFreezesWhenDisabled) {
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("SoldierArena")) << engine.Scenes().LastLoadError();
  Entity* red = engine.Scenes().ActiveScene()->FindPath("Red");
  // Team and style are changed before the first frame after loading, so Red takes its first step
  // with these values.
  red->GetComponent<TeamMember>()->team = 2;
  auto* anim = red->GetComponent<SoldierAnimation>();
  auto* animator = red->GetComponent<Animator>();
  red->GetComponent<SoldierBrain>()->style = SoldierStyle::Berserker;
  // Blue stands still and cannot die.
  Entity* blue = engine.Scenes().ActiveScene()->FindPath("Blue");
  blue->GetComponent<SoldierBrain>()->SetEnabled(false);
  blue->GetComponent<SoldierHealth>()->health = 1e6f;
  // Red charges Blue, then stands and fires.
  bool ran = false, shot = false;
  // 600 frames are 10 s. Running and shooting come at different moments, so each is remembered
  // once seen instead of being looked for at the end.
  for (int i = 0; i < 600; ++i) {
    engine.RunFrame(1.0 / 60);
    ran = ran || anim->Playing() == "run";
    shot = shot || anim->Playing() == "shoot";
  }
  EXPECT_TRUE(ran);
  EXPECT_TRUE(shot);
  // The name the soldier's animation reports and the state the animator is really in must be the
  // same.
  EXPECT_EQ(animator->CurrentState(), anim->Playing());

  anim->SetEnabled(false);  // the game's pause of the soldiers' animation
  // Switching the soldier's animation off or on carries over to the animator at once, with no
  // frame in between.
  EXPECT_FALSE(animator->Enabled());
  anim->SetEnabled(true);
  EXPECT_TRUE(animator->Enabled());

  // No frame runs before the checks, so the death state must be entered within the damage call
  // itself. The animator has to stay enabled, because a disabled one does not advance and the clip
  // would freeze at its start.
  red->GetComponent<SoldierHealth>()->Damage(1000);
  EXPECT_EQ(animator->CurrentState(), "die");
  EXPECT_TRUE(animator->Enabled());
}

}  // namespace
}  // namespace outpost::test
