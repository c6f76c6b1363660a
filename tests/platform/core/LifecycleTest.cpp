/*
 * Checks when component hooks run, when objects come to life and go away, and what lookups,
 * references, transforms, time, the device clock and random draws return. Tests of call order
 * build recorders, run frames and compare the journal from Take, often calling it once beforehand
 * to drop the setup lines. Frame length is part of each case: 0.02 s holds one physics step, while
 * shorter frames may hold none. The closing tests use no fixture and build their own clock,
 * generators or engines.
 */
#include "tests/platform/core/CoreFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace outpost::test {
namespace {

using Strings = std::vector<std::string>;

// Whether a 0.01 s frame contains a physics step depends on the time already built up, so those
// lines are dropped where they are not the point.
Strings WithoutPhysics(Strings j) {
  std::erase_if(j, [](const std::string& s) { return s.ends_with(".fixed"); });
  return j;
}

TEST_F(CoreTest, FrameRunsMomentsInTheDocumentedOrder) {
  MakeRecorder("a");
  // Creation and enabling happen inside the activation call, before any frame. The start step
  // waits for the first frame and comes ahead of its physics step.
  EXPECT_EQ(Take(), (Strings{"a.create", "a.enable"}));
  // One physics step per frame at 0.02 s frames.
  Frame(0.02);
  EXPECT_EQ(Take(), (Strings{"a.start", "a.fixed", "a.update", "a.late"}));
  Frame(0.02);
  EXPECT_EQ(Take(), (Strings{"a.fixed", "a.update", "a.late"}));
}

TEST_F(CoreTest, InactiveObjectIsCreatedAtItsFirstActivation) {
  Recorder* parent = MakeRecorder("parent", nullptr, false);
  // The child's own flag is on, but it counts as active just when its parents are active too.
  Recorder* child = MakeRecorder("child", parent->GetEntity());
  Frames(3);
  EXPECT_TRUE(Take().empty()) << "nothing runs under an inactive parent";
  EXPECT_FALSE(child->GetEntity()->ActiveInHierarchy());

  parent->GetEntity()->SetActive(true);
  // The parent finishes both its steps before the child begins, so a child's creation step can
  // rely on its parent being enabled.
  EXPECT_EQ(Take(), (Strings{"parent.create", "parent.enable", "child.create", "child.enable"}));
  // Both switches act at once, with no frame in between, which is why all four lines appear
  // without a call to Frame.
  parent->GetEntity()->SetActive(false);
  parent->GetEntity()->SetActive(true);
  EXPECT_EQ(Take(), (Strings{"parent.disable", "child.disable", "parent.enable", "child.enable"}))
      << "creation runs once; enable and disable every time";
  Frame(0.01);
  // Each moment goes through both objects before the next begins, so the child's update comes
  // before the parent's late update. The start step was still waiting, as no frame had run since
  // activation.
  EXPECT_EQ(WithoutPhysics(Take()), (Strings{"parent.start", "child.start", "parent.update", "child.update", "parent.late", "child.late"}));
}

TEST_F(CoreTest, DisabledComponentGetsNoUpdatesAndStartWaitsForEnable) {
  Recorder* r = MakeRecorder("a", nullptr, false);
  // Disabled before the object is first activated: creation depends on the object being active,
  // while enable, start and updates also need the component switched on.
  r->SetEnabled(false);
  r->GetEntity()->SetActive(true);
  EXPECT_EQ(Take(), (Strings{"a.create"}));
  Frames(2, 0.01);
  EXPECT_TRUE(Take().empty());
  r->SetEnabled(true);
  Frame(0.01);
  EXPECT_EQ(Take(), (Strings{"a.enable", "a.start", "a.update", "a.late"}));
}

TEST_F(CoreTest, DestructionTakesEffectAtTheEndOfTheFrame) {
  Recorder* a = MakeRecorder("a");
  Recorder* child = MakeRecorder("child", a->GetEntity());
  Ref<Entity> ref(a->GetEntity());
  Ref<Recorder> childRef(child);
  Frame();
  Take();
  // This only marks the object. It and its child still get their updates this frame, and the sweep
  // comes after the late updates. Disable steps run from the parent down, destroy steps from the
  // child up.
  engine.Objects().Destroy(a->GetEntity());
  EXPECT_TRUE(ref) << "still there until the frame ends";
  Frame(0.01);
  Strings j = WithoutPhysics(Take());
  EXPECT_EQ(j, (Strings{"a.update", "child.update", "a.late", "child.late", "a.disable", "child.disable",
                        "child.destroy", "a.destroy"}));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(ref, nullptr);
  // Passing true includes inactive objects, so this shows the recorders are gone and not merely
  // hidden.
  EXPECT_EQ(engine.Objects().FindComponent<Recorder>(true), nullptr);
}

TEST_F(CoreTest, EndOfFrameSweepTakesWhatDestroyStepsMarkAndSkipsNeverCreatedObjects) {
  // Writes nothing to the journal, so the lines compared below come from the recorders alone.
  struct TakesAlong : Component {
    Ref<Entity> other;
    void OnDestroy() override { GetEngine().Objects().Destroy(other.get()); }
  };
  Registry::Get().Add<TakesAlong>("TestTakesAlong");
  Recorder* b = MakeRecorder("b");
  Recorder* hidden = MakeRecorder("hidden", nullptr, false);  // never shown, so never created
  Entity* a = engine.Objects().CreateEntity("a");
  a->AddComponent<TakesAlong>()->other = b->GetEntity();
  Ref<Entity> bRef(b->GetEntity());
  Ref<Entity> hiddenRef(hidden->GetEntity());
  Frame();
  Take();
  // The test does not destroy b itself. That happens in the destroy step of a, while the sweep is
  // already running, so the sweep has to pick up objects marked along the way.
  engine.Objects().Destroy(a);
  engine.Objects().Destroy(hidden->GetEntity());
  Frame(0.01);
  EXPECT_EQ(WithoutPhysics(Take()), (Strings{"b.update", "b.late", "b.disable", "b.destroy"}))
      << "marked by a destroy step, gone in the same sweep; no destroy step without a creation step";
  EXPECT_FALSE(bRef);
  EXPECT_FALSE(hiddenRef);
}

TEST_F(CoreTest, ObjectActivatedDuringPhysicsStartsAndUpdatesThatFrame) {
  // Turns its target on from within the physics step, the latest point before the frame's updates
  // in this test.
  struct ShowsOnStep : Component {
    Ref<Entity> target;
    void OnFixedUpdate() override {
      if (target) target->SetActive(true);
    }
  };
  Registry::Get().Add<ShowsOnStep>("TestShowsOnStep");
  Recorder* b = MakeRecorder("b", nullptr, false);
  engine.Objects().CreateEntity("trigger")->AddComponent<ShowsOnStep>()->target = b->GetEntity();
  Frame(0.02);  // one physics step
  // There is no b.fixed, as b became active during the frame's single physics step. Its start step
  // still has to come before its first update.
  EXPECT_EQ(Take(), (Strings{"b.create", "b.enable", "b.start", "b.update", "b.late"}));
}

TEST_F(CoreTest, DelayedDestroyWaitsGameTime) {
  Recorder* a = MakeRecorder("a");
  Ref<Entity> ref(a->GetEntity());
  engine.Objects().Destroy(a->GetEntity(), 0.5f);
  // 29 frames are 0.483 s and 31 are 0.517 s. The test leaves out frame 30, where the sum lands on
  // 0.5 and rounding would decide.
  Frames(29);  // 0.483 s
  EXPECT_TRUE(ref);
  Frames(2);
  EXPECT_FALSE(ref);
}

TEST_F(CoreTest, ObjectThatDeactivatesItselfWhileBeingCreatedStopsThere) {
  struct HidesItself : Component {
    // Runs inside the outer SetActive(true), which must notice that the object was switched off
    // meanwhile and not go on to enable it.
    void OnCreate() override {
      Journal().push_back("hide.create");
      GetEntity()->SetActive(false);
    }
    void OnEnable() override { Journal().push_back("hide.enable"); }
  };
  Registry::Get().Add<HidesItself>("TestHidesItself");
  Entity* e = engine.Objects().CreateEntity("panel");
  // Off before the component is added, so that creation happens in the activation below and not in
  // AddComponent.
  e->SetActive(false);
  e->AddComponent<HidesItself>();
  e->SetActive(true);
  EXPECT_EQ(Take(), (Strings{"hide.create"}));
  EXPECT_FALSE(e->ActiveInHierarchy());
  // Creation has already run, so this activation brings just the enable step.
  e->SetActive(true);
  EXPECT_EQ(Take(), (Strings{"hide.enable"}));
}

TEST_F(CoreTest, ApplicationPauseReachesRunningComponents) {
  MakeRecorder("a");
  MakeRecorder("off", nullptr, false);
  Take();
  engine.SetApplicationPaused(true);
  // Repeating the current state sends nothing, so a single pause line is expected. The inactive
  // recorder hears neither change.
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  EXPECT_EQ(Take(), (Strings{"a.pause", "a.resume"}));
}

TEST_F(CoreTest, QuietComponentsAreNotListedForUpdates) {
  // The flag belongs to the class, so it can be checked without making an instance. Quiet declares
  // no update hook, while Recorder does.
  EXPECT_FALSE(ClassOf<Quiet>().hasUpdate);
  EXPECT_TRUE(ClassOf<Recorder>().hasUpdate);
}

TEST_F(CoreTest, LongFrameCatchesUpABoundedNumberOfPhysicsSteps) {
  MakeRecorder("a");
  Frame(0.02);
  Take();
  // Ten seconds would be 500 steps of 0.02 s. The engine has to cap both the steps and the
  // reported frame time.
  Frame(10.0);  // the game coming back from the background
  Strings j = Take();
  long fixed = std::count(j.begin(), j.end(), "a.fixed");
  EXPECT_GE(fixed, 1);
  EXPECT_LE(fixed, engine.GetTime().maxStepsPerFrame);
  // The small margin allows for float rounding.
  EXPECT_LE(engine.GetTime().deltaTime, engine.GetTime().maximumDeltaTime + 1e-6f);
  // Time beyond the cap must be dropped, not saved up, or this frame would run more than its one
  // step.
  Frame(0.02);
  j = Take();
  EXPECT_EQ(std::count(j.begin(), j.end(), "a.fixed"), 1) << "no backlog left over";
}

TEST_F(CoreTest, TimeScaleZeroStopsPhysicsAndGameTime) {
  MakeRecorder("a");
  Frame(0.02);
  Take();
  // Game time and physics stop, but components keep getting updates, so code that has to stand
  // still must use game time and not count frames.
  engine.GetTime().timeScale = 0;
  double t = engine.GetTime().time;
  Frames(10, 0.02);
  Strings j = Take();
  EXPECT_EQ(std::count(j.begin(), j.end(), "a.fixed"), 0);
  EXPECT_EQ(std::count(j.begin(), j.end(), "a.update"), 10) << "frames still run while paused";
  // Exact equality is meant: ten paused frames must add nothing at all.
  EXPECT_EQ(engine.GetTime().time, t);
  // Eleven frames of 0.02 s make 0.22 s, counting the one before the pause.
  EXPECT_GT(engine.GetTime().unscaledTime, 0.2);
}

TEST_F(CoreTest, FindByTagAndTypeSeeOnlyActiveObjectsUnlessAsked) {
  Recorder* a = MakeRecorder("a");
  a->GetEntity()->SetTag("Player");
  Recorder* b = MakeRecorder("b", nullptr, false);
  b->GetEntity()->SetTag("Player");
  EXPECT_EQ(engine.Objects().FindWithTag("Player"), a->GetEntity());
  EXPECT_EQ(engine.Objects().FindAllWithTag("Player").size(), 1u);
  EXPECT_EQ(engine.Objects().FindAllWithTag("Player", true).size(), 2u);
  // A new tag takes effect at once. The inactive b still carries the old one, so the plain search
  // now finds nothing.
  a->GetEntity()->SetTag("Other");
  EXPECT_EQ(engine.Objects().FindWithTag("Player"), nullptr);
  EXPECT_EQ(engine.Objects().FindComponents<Recorder>().size(), 1u);
  EXPECT_EQ(engine.Objects().FindComponents<Recorder>(true).size(), 2u);
}

TEST_F(CoreTest, ComponentsInChildrenComeInTreeOrderIntoTheCallersList) {
  // a (two recorders) -> b (inactive) -> c, and a -> d
  Recorder* a = MakeRecorder("a");
  // A second component of the same class on one object, to show that both are listed and in the
  // order they were added.
  auto* a2 = a->GetEntity()->AddComponent<Recorder>();
  Recorder* b = MakeRecorder("b", a->GetEntity(), false);
  Recorder* c = MakeRecorder("c", b->GetEntity());
  Recorder* d = MakeRecorder("d", a->GetEntity());
  Entity& root = *a->GetEntity();
  std::vector<Recorder*> out{d, d};  // left from an earlier use: cleared first
  // Skipping the inactive b also skips c below it, although c's own flag is on.
  root.GetComponentsInChildren(out);
  EXPECT_EQ(out, (std::vector<Recorder*>{a, a2, d}));
  root.GetComponentsInChildren(out, true);
  EXPECT_EQ(out, (std::vector<Recorder*>{a, a2, b, c, d})) << "own components first, then each child's tree";
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true), out) << "the returning form finds the same";
  b->GetEntity()->GetComponentsInChildren(out);
  // The starting object is held to the same rule as its children, and the list is emptied even
  // when nothing is found.
  EXPECT_TRUE(out.empty()) << "an inactive object lists nothing unless asked";
}

TEST_F(CoreTest, ClassWideReferenceKeepsTheLastInstanceReadable) {
  // The handle is constant and holds no instance itself. What Set records is looked up per engine,
  // which is why another engine sees nothing at the end.
  constexpr ClassInstance<Recorder> instance{};
  Recorder* a = MakeRecorder("a");
  a->counter = 42;
  instance.Set(a);
  EXPECT_EQ(instance.Get(engine), a);
  engine.Objects().Destroy(a->GetEntity());
  Frame();
  EXPECT_EQ(instance.Get(engine), nullptr) << "the plain accessor yields only a live instance";
  // Last still reaches the destroyed component, so a caller may read its fields but has to expect
  // a null entity from it.
  ASSERT_NE(instance.Last(engine), nullptr);
  EXPECT_EQ(instance.Last(engine)->counter, 42) << "fields stay readable after destruction";
  EXPECT_EQ(instance.Last(engine)->GetEntity(), nullptr);

  Engine other;
  EXPECT_EQ(instance.Last(other), nullptr) << "another engine sees none of it";
}

TEST_F(CoreTest, RefReadsEmptyOnceItsTargetIsDestroyedEvenWhileItsMemoryStays) {
  // Destroy steps run for the children first, then for the object's components in order:
  // the last component's destroy step sees its child and its sibling destroyed, their
  // memory still held by the sweep.
  struct Mourner : Component {
    Ref<Entity> child;
    Ref<Recorder> sibling;
    // Points outside the component, because the result is read after the component has been
    // destroyed.
    std::string* saw = nullptr;
    void OnDestroy() override {
      *saw = std::string("child ") + (child ? "there" : "gone") + ", sibling " + (sibling == nullptr ? "gone" : "there");
    }
  };
  Registry::Get().Add<Mourner>("TestMourner");
  Recorder* sibling = MakeRecorder("sibling");
  Entity* e = sibling->GetEntity();
  // Added after the recorder on the same object, so its destroy step comes last and can observe
  // the recorder already destroyed.
  auto* mourner = e->AddComponent<Mourner>();
  mourner->child = engine.Objects().CreateEntity("child", e);
  mourner->sibling = sibling;
  std::string saw;
  mourner->saw = &saw;
  // The sibling's memory is held on purpose: a reference must read empty because its target was
  // destroyed, not because the memory was freed.
  constexpr ClassInstance<Recorder> instance{};  // keeps the sibling's memory after the sweep
  instance.Set(sibling);
  Ref<Recorder> ref(sibling);
  // A reference converted to the base class follows the same object and must become empty along
  // with the original.
  Ref<Component> asComponent(ref);
  Recorder* other = MakeRecorder("other");
  Ref<Recorder> otherRef(other);
  engine.Objects().Destroy(e);
  engine.Objects().Destroy(other->GetEntity());
  Frame();
  EXPECT_EQ(saw, "child gone, sibling gone");
  ASSERT_NE(instance.Last(engine), nullptr);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_FALSE(asComponent);
  EXPECT_TRUE(ref == nullptr);
  EXPECT_TRUE(ref == Ref<Recorder>()) << "a destroyed object compares equal to no object";
  EXPECT_TRUE(ref == otherRef) << "and so to any other destroyed one";
}

TEST_F(CoreTest, TransformsComposeThroughParents) {
  Entity* parent = engine.Objects().CreateEntity("p");
  Entity* child = engine.Objects().CreateEntity("c", parent);
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalRotation(Quat::Euler(0, 90, 0));
  child->SetLocalPosition({0, 0, 1});
  // A 90 degree turn about y takes the child's {0, 0, 1} to {1, 0, 0}, and adding the parent's 10
  // gives x = 11 and z = 0.
  Vec3 w = child->Position();
  EXPECT_NEAR(w.x, 11, 1e-5);
  EXPECT_NEAR(w.z, 0, 1e-5);
  // Takes a world position, so the parent's offset and turn have to be undone to get the local
  // one. Reading it back checks both directions.
  child->SetPosition({0, 5, 0});
  EXPECT_NEAR(child->Position().y, 5, 1e-5);
  EXPECT_NEAR(child->Position().x, 0, 1e-4);
  // Angles go in and come out in degrees. The margin is wider because they pass through a
  // quaternion.
  Vec3 e = Quat::Euler(10, 20, 30).EulerAngles();
  EXPECT_NEAR(e.x, 10, 1e-3);
  EXPECT_NEAR(e.y, 20, 1e-3);
  EXPECT_NEAR(e.z, 30, 1e-3);
}

}  // namespace
}  // namespace outpost::test

namespace outpost::test {
namespace {

TEST(DeviceClockTest, SimulatedClockFollowsFrameStepsAndShifts) {
  DeviceClock clock(DeviceClock::FromCivil(2026, 1, 1, 12, 0, 0));
  // Adding 0.1 ten times in binary falls just short of 1, so simply cutting off the fraction of
  // such a sum would show 12:00:00.
  for (int i = 0; i < 10; ++i) clock.AdvanceSimulated(0.1);
  EXPECT_EQ(DeviceClock::Format(clock.Now()), "2026-01-01 12:00:01") << "ten 0.1 s frames make a second";
  clock.Shift(24 * 3600.0);
  EXPECT_EQ(DeviceClock::Format(clock.Now()), "2026-01-02 12:00:01");
  // The form with T and Z is read as well as the one with a space that Format writes.
  auto parsed = DeviceClock::Parse("2026-02-28T23:59:59Z");
  ASSERT_TRUE(parsed);
  // 2026 is not a leap year, so one second after the end of 28 February is 1 March.
  EXPECT_EQ(DeviceClock::Format(*parsed + 1), "2026-03-01 00:00:00");
  EXPECT_EQ(DeviceClock::Parse(DeviceClock::Format(*parsed)), parsed) << "the saved text form reads back exactly";
  EXPECT_FALSE(DeviceClock::Parse("yesterday"));
  // Text in the right shape is still refused when the month is out of range.
  EXPECT_FALSE(DeviceClock::Parse("2026-13-01 00:00:00"));
}

TEST(RandomTest, SeededDrawsRepeatAndStayInRange) {
  // Two generators share a seed and must agree; the third has another seed and must differ
  // somewhere.
  Random a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    int x = a.Range(97, 900056);
    EXPECT_EQ(x, b.Range(97, 900056));
    EXPECT_GE(x, 97);
    // The upper end of an integer range is excluded, while Value may return 1.0 itself.
    EXPECT_LT(x, 900056);
    // Collected over the whole loop, since two different seeds may give the same number on a
    // single draw.
    differs |= x != c.Range(97, 900056);
    float f = a.Value();
    // The result is not needed, but the draw is: it keeps b level with a, so that the next Range
    // calls can match.
    b.Value();
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(a.Range(5, 5), 5) << "an empty range gives its start";
}

}  // namespace
}  // namespace outpost::test

namespace outpost::test {
namespace {

// Counts destructions through a pointer to the test's own variable, which can still be read after
// the engine has deleted the system.
struct CountingSystem : EngineSystem {
  explicit CountingSystem(int* destroyed) : destroyed_(destroyed) {}
  ~CountingSystem() override { ++*destroyed_; }
  void BeginFrame(Engine&) override { ++frames; }
  int frames = 0;
  int* destroyed_;
};

TEST(OwnedSystemTest, EngineOwnsSystemsFoundByType) {
  int destroyed = 0;
  {
    Engine engine;
    auto& a = engine.Provide<CountingSystem>(&destroyed);
    // A second request returns the existing system. The final count of 1 also shows that no spare
    // one was built and thrown away.
    EXPECT_EQ(&engine.Provide<CountingSystem>(&destroyed), &a) << "one per engine";
    EXPECT_EQ(engine.Find<CountingSystem>(), &a);
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(a.frames, 1) << "a provided system takes part in the frame";
    // Systems belong to one engine, so a second engine alive at the same time finds none.
    Engine other;
    EXPECT_EQ(other.Find<CountingSystem>(), nullptr);
  }
  // Leaving the block destroyed the engine and with it the system, so the test must not delete it.
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace outpost::test
