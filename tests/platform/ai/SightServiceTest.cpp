// The engine's shared line of sight: what hides (the level, not the moving bodies, which the
// capsule test answers for), how long an answer is kept, and the per-frame budget of casts.
#include "platform/ai/SightService.h"

#include "tests/platform/ai/SoldierFixture.h"

namespace outpost::test {

namespace {

class SightServiceTest : public SoldierTest {
 protected:
  SightServiceTest() {
    MakeFloor();
    viewer = MakeSoldier("Viewer", {0, 0, 0}, 1, SoldierStyle::Tactical);
    viewer->GetComponent<SoldierBrain>()->SetEnabled(false);  // it stays where it is
    target = MakePlayer({0, 0, 12});
    Run(0.1f);  // the colliders are in the physics world
  }

  Entity* Wall(Vec3 at) {
    Entity* wall = engine.Objects().CreateEntity("Wall");
    wall->SetPosition(at);
    wall->AddComponent<BoxCollider>()->size = {4, 3, 0.5f};
    return wall;
  }

  bool Sees(uint32_t part = 0) {
    return engine.Get<SightService>().Clear(engine, *viewer, *target, part, Eye(), Aim());
  }
  Vec3 Eye() const { return viewer->Position() + Vec3{0, 1.6f, 0}; }
  Vec3 Aim() const { return target->GetComponent<TeamMember>()->AimPoint(); }
  bool BodyAcross() {
    std::vector<SightService::Body> bodies;
    SightService::Bodies(engine.Objects().FindComponents<TeamMember>(), bodies);
    return SightService::BodyInTheWay(bodies, Eye(), Aim(), SightService::kAnyTeam, viewer, target);
  }

  Entity* viewer = nullptr;
  Entity* target = nullptr;
};

}  // namespace

TEST_F(SightServiceTest, TheLevelHidesAndBodiesAreLeftToTheCapsuleTest) {
  struct Case {
    const char* what;
    Vec3 wall;       // where a wall stands (y < -50: none)
    Vec3 soldier;    // where another soldier stands (y < -50: none)
    bool seen, bodyAcross;
  };
  const Case cases[] = {
      {"open ground", {0, -100, 0}, {0, -100, 0}, true, false},
      {"a wall half-way", {0, 1.5f, 6}, {0, -100, 0}, false, false},
      {"a wall off to the side", {6, 1.5f, 6}, {0, -100, 0}, true, false},
      {"a soldier half-way: its hit boxes are passed over", {0, -100, 0}, {0, 0, 6}, true, true},
      {"a soldier beside the line", {0, -100, 0}, {1.5f, 0, 6}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Entity* wall = c.wall.y > -50 ? Wall(c.wall) : nullptr;
    // Of the viewer's side, so that nobody shoots it down.
    Entity* other = c.soldier.y > -50 ? MakeSoldier("Other", c.soldier, 1, SoldierStyle::Tactical) : nullptr;
    if (other) other->GetComponent<SoldierBrain>()->SetEnabled(false);
    Run(0.2f);  // older than any kept answer
    EXPECT_EQ(Sees(), c.seen);
    EXPECT_EQ(BodyAcross(), c.bodyAcross);
    if (wall) engine.Objects().DestroyImmediate(wall);
    if (other) engine.Objects().DestroyImmediate(other);
  }
}

TEST_F(SightServiceTest, AnAnswerIsKeptAMomentThenAskedAgain) {
  SightService& sight = engine.Get<SightService>();
  Entity* wall = Wall({0, 1.5f, 6});
  Run(0.2f);
  ASSERT_FALSE(Sees());
  const uint64_t casts = sight.Casts();
  engine.Objects().DestroyImmediate(wall);
  Run(1.0f / 60);
  EXPECT_FALSE(Sees()) << "the wall's answer still holds";
  EXPECT_TRUE(Sees(1)) << "another part is its own question";
  EXPECT_EQ(sight.Casts(), casts + 1);
  Run(sight.freshSeconds + 0.05f);
  EXPECT_TRUE(Sees()) << "asked again once the answer is old";
}

TEST_F(SightServiceTest, CastsPastTheFramesBudgetWaitForTheNextFrame) {
  SightService& sight = engine.Get<SightService>();
  sight.budgetPerFrame = 2;
  Run(1.0f / 60);
  bool deferred = true;
  EXPECT_TRUE(sight.Clear(engine, *viewer, *target, 0, Eye(), Aim(), &deferred));
  EXPECT_FALSE(deferred);
  EXPECT_TRUE(sight.Clear(engine, *viewer, *target, 1, Eye(), Aim(), &deferred));
  EXPECT_FALSE(sight.Clear(engine, *viewer, *target, 2, Eye(), Aim(), &deferred))
      << "a question never answered reads as not seen";
  EXPECT_TRUE(deferred);
  EXPECT_TRUE(sight.Clear(engine, *viewer, *target, 0, Eye(), Aim(), &deferred)) << "a kept answer costs no cast";
  EXPECT_FALSE(deferred);
  Run(1.0f / 60);
  EXPECT_TRUE(sight.Clear(engine, *viewer, *target, 2, Eye(), Aim(), &deferred));
  EXPECT_FALSE(deferred);
  EXPECT_EQ(sight.DeferredCount(), 1u);
}

// A soldier whose look was put off by the budget looks again in the next frame, so it still
// reacts within a few frames of an enemy coming into view.
TEST_F(SightServiceTest, ASoldierReactsWithinAFewFramesWhenTheBudgetIsTight) {
  engine.Get<SightService>().budgetPerFrame = 1;
  // Looks only when told to, or when a look was put off.
  viewer->GetComponent<SoldierPerception>()->scanInterval = 100;
  std::vector<Entity*> crowd;
  for (int i = 0; i < 6; ++i) {
    Entity* s = MakeSoldier("Crowd" + std::to_string(i), {static_cast<float>(i) * 3 - 8, 0, -6}, 1,
                            SoldierStyle::Tactical);
    s->GetComponent<SoldierBrain>()->SetEnabled(false);
    s->GetComponent<SoldierPerception>()->scanInterval = 100;
    crowd.push_back(s);
  }
  Run(0.5f);  // every first look is over
  // An enemy nobody has looked at yet comes into view.
  engine.Objects().DestroyImmediate(target);
  target = MakePlayer({0, 0, 12});
  auto* look = viewer->GetComponent<SoldierPerception>();
  look->Forget();
  // All of them look in one frame: the crowd's first look takes the frame's only cast.
  for (Entity* s : crowd) s->GetComponent<SoldierPerception>()->Scan();
  look->Scan();
  ASSERT_EQ(look->Target(), nullptr) << engine.Get<SightService>().DeferredCount() << " deferred";
  int frames = 0;
  while (!look->Target() && frames < 30) {
    Run(1.0f / 60);
    ++frames;
  }
  EXPECT_EQ(look->Target(), target->GetComponent<TeamMember>());
  EXPECT_LE(frames, 3) << "a soldier's own next look would come up to 15 frames later";
}

}  // namespace outpost::test
