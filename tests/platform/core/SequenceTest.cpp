#include <algorithm>

#include "tests/platform/core/CoreFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Registry.h"
#include "platform/core/Scheduler.h"
#include "platform/core/World.h"

namespace outpost::test {
namespace {

// Records, in frame numbers, when each step of its sequences ran.
class Stepper : public Component {
 public:
  std::vector<std::string> log;
  int Frame() const { return static_cast<int>(GetEngine().GetTime().frameCount); }

  Sequence GameWait(double s) {
    log.push_back("begin@" + std::to_string(Frame()));
    co_await Wait(s);  // game time
    log.push_back("game@" + std::to_string(Frame()));
  }
  Sequence RealWait(double s) {
    co_await WaitRealtime(s);  // real time
    log.push_back("real@" + std::to_string(Frame()));
  }
  Sequence Child() {
    log.push_back("child-begin");
    co_await NextFrame{};
    log.push_back("child-end");
  }
  Sequence Parent() {
    co_await Child();
    log.push_back("parent-after-child");
  }
  Sequence Until(bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    log.push_back("until@" + std::to_string(Frame()));
  }
  struct Sentinel {
    int* destroyed;
    ~Sentinel() { ++*destroyed; }
  };
  Sequence Forever(int* destroyed) {
    Sentinel s{destroyed};
    for (;;) co_await NextFrame{};
  }
  Sequence StopsItself() {
    log.push_back("before");
    StopAllSequences();
    co_await NextFrame{};
    log.push_back("never");
  }
  // One wait of each kind; all but the first begin inside a frame, where the one before ended.
  Sequence EachKindOfZeroWait() {
    co_await Wait(0);
    log.push_back("game@" + std::to_string(Frame()));
    co_await WaitRealtime(0);
    log.push_back("real@" + std::to_string(Frame()));
    co_await NextFrame{};
    log.push_back("next@" + std::to_string(Frame()));
    int checks = 0;  // false when the wait begins, true at any later check
    co_await WaitUntil([&checks] { return checks++ > 0; });
    log.push_back("until@" + std::to_string(Frame()));
  }
  // Notes its label in the shared journal after a game wait, then again after a real wait.
  static Sequence Note(std::string label, double s) {
    co_await Wait(s);
    Journal().push_back(label);
    co_await WaitRealtime(s);
    Journal().push_back(label + "'");
  }
  void Tick() { log.push_back("tick@" + std::to_string(Frame())); }
};

// Bound operations that note the component's label and the operation in the shared journal,
// so the order of scheduled calls can be read across components.
class Caller : public Component {
 public:
  std::string label;
  void A() { Journal().push_back(label + "A"); }
  void B() { Journal().push_back(label + "B"); }
  void C() { Journal().push_back(label + "C"); }
  static void Reflect(ClassBuilder<Caller>& c) {
    c.Op("A", &Caller::A);
    c.Op("B", &Caller::B);
    c.Op("C", &Caller::C);
  }
};

class SequenceTest : public CoreTest {
 protected:
  static void SetUpTestSuite() {
    CoreTest::SetUpTestSuite();
    Registry::Get().Add<Stepper>("TestStepper").ops.push_back(
        {"Tick", ArgKind::None, [](Component& c, const OpArg&, std::string&) {
           static_cast<Stepper&>(c).Tick();
           return true;
         }});
    Registry::Get().Add<Caller>("TestCaller");
  }
  Stepper* Make() { return engine.Objects().CreateEntity("s")->AddComponent<Stepper>(); }
  Caller* MakeCaller(const std::string& label) {
    auto* c = engine.Objects().CreateEntity(label)->AddComponent<Caller>();
    c->label = label;
    return c;
  }
};

using Strings = std::vector<std::string>;

TEST_F(SequenceTest, GameWaitEndsAtItsTimeNotBefore) {
  Stepper* s = Make();
  s->StartSequence(s->GameWait(0.2));
  // Frame k (from 0) ends at (k + 1) / 60 s: 0.2 s have passed at the end of frame 11.
  Frames(11);
  EXPECT_EQ(s->log, (std::vector<std::string>{"begin@0"}));
  Frames(1);
  EXPECT_EQ(s->log.back(), "game@11");
}

TEST_F(SequenceTest, TimeScaleZeroFreezesGameWaitsButNotRealWaits) {
  Stepper* s = Make();
  engine.GetTime().timeScale = 0;
  s->StartSequence(s->GameWait(0.1));
  s->StartSequence(s->RealWait(0.1));
  Frames(60);
  EXPECT_EQ(s->log, (std::vector<std::string>{"begin@0", "real@5"}));
  engine.GetTime().timeScale = 1;
  Frames(7);
  EXPECT_EQ(s->log.back(), "game@65");
}

TEST_F(SequenceTest, ZeroWaitStillEndsInALaterFrame) {
  Stepper* s = Make();
  s->StartSequence(s->GameWait(0));
  EXPECT_EQ(s->log.size(), 1u);
  Frame();
  EXPECT_EQ(s->log.back(), "game@0") << "resumed in the first frame after it began, not within StartSequence";
}

TEST_F(SequenceTest, WaitsBegunDuringAFrameEndInALaterOne) {
  Stepper* s = Make();
  s->StartSequence(s->EachKindOfZeroWait());
  Frames(5);
  EXPECT_EQ(s->log, (Strings{"game@0", "real@1", "next@2", "until@3"}));
}

TEST_F(SequenceTest, WaitsEndingTogetherResumeInTheOrderTheyBegan) {
  Stepper* s = Make();
  Stepper* t = Make();
  // Labels and owners mixed, so neither can pass for the order the waits began in.
  s->StartSequence(Stepper::Note("c", 0.1));
  t->StartSequence(Stepper::Note("a", 0.1));
  s->StartSequence(Stepper::Note("d", 0.1));
  t->StartSequence(Stepper::Note("b", 0.1));
  Frames(6);  // the game waits end together at 0.1 s
  EXPECT_EQ(Journal(), (Strings{"c", "a", "d", "b"}));
  Frames(7);  // the real waits, begun together in that frame, end together 0.1 s later
  EXPECT_EQ(Journal(), (Strings{"c", "a", "d", "b", "c'", "a'", "d'", "b'"}));
}

TEST_F(SequenceTest, NestedSequenceRunsAsAStep) {
  Stepper* s = Make();
  s->StartSequence(s->Parent());
  EXPECT_EQ(s->log, (std::vector<std::string>{"child-begin"}));
  Frame();
  EXPECT_EQ(s->log, (std::vector<std::string>{"child-begin", "child-end", "parent-after-child"}));
  EXPECT_EQ(engine.Calls().Sequences().LiveCount(), 0u);
}

TEST_F(SequenceTest, WaitUntilChecksOncePerFrame) {
  Stepper* s = Make();
  bool flag = false;
  s->StartSequence(s->Until(&flag));
  Frames(3);
  EXPECT_TRUE(s->log.empty());
  flag = true;
  Frame();
  EXPECT_EQ(s->log, (std::vector<std::string>{"until@3"}));
}

TEST_F(SequenceTest, DeactivationDestructionAndStopAllEndSequences) {
  int destroyed = 0;
  Stepper* s = Make();
  s->StartSequence(s->Forever(&destroyed));
  s->StartSequence(s->Forever(&destroyed));
  Frames(2);
  s->GetEntity()->SetActive(false);
  EXPECT_EQ(destroyed, 2) << "locals are destroyed with the sequence";
  EXPECT_EQ(engine.Calls().Sequences().LiveCount(), 0u);
  EXPECT_FALSE(s->StartSequence(s->GameWait(1))) << "an inactive object starts no sequence";

  s->GetEntity()->SetActive(true);
  s->StartSequence(s->Forever(&destroyed));
  s->StopAllSequences();
  EXPECT_EQ(destroyed, 3);

  s->StartSequence(s->Forever(&destroyed));
  engine.Objects().Destroy(s->GetEntity());
  Frame();
  EXPECT_EQ(destroyed, 4);
  EXPECT_EQ(engine.Calls().Sequences().LiveCount(), 0u);
}

TEST_F(SequenceTest, ASequenceMayStopItselfWhileRunning) {
  Stepper* s = Make();
  s->StartSequence(s->StopsItself());
  Frames(2);
  EXPECT_EQ(s->log, (std::vector<std::string>{"before"}));
  EXPECT_EQ(engine.Calls().Sequences().LiveCount(), 0u);
}

TEST_F(SequenceTest, ScheduledCallsByName) {
  Stepper* s = Make();
  s->Invoke("Tick", 0.5f);
  EXPECT_TRUE(s->IsInvoking("Tick"));
  Frames(29);
  EXPECT_TRUE(s->log.empty());
  Frames(2);
  EXPECT_EQ(s->log, (std::vector<std::string>{"tick@29"}));
  EXPECT_FALSE(s->IsInvoking("Tick"));

  s->log.clear();
  s->InvokeRepeating("Tick", 0.1f, 0.25f);
  engine.GetTime().timeScale = 0;
  Frames(30);
  EXPECT_TRUE(s->log.empty()) << "scheduled calls run in game time";
  engine.GetTime().timeScale = 1;
  Frames(60);  // 1 s: due at 0.1, 0.35, 0.6, 0.85
  EXPECT_EQ(s->log.size(), 4u);
  s->CancelInvoke("Tick");
  Frames(60);
  EXPECT_EQ(s->log.size(), 4u);
  EXPECT_FALSE(s->IsInvoking());

  s->Invoke("NoSuchOperation", 0.1f);
  EXPECT_FALSE(s->IsInvoking("NoSuchOperation"));
}

TEST_F(SequenceTest, ScheduledCallsDueTogetherRunInTheOrderTheyWereScheduled) {
  Caller* x = MakeCaller("x");
  Caller* y = MakeCaller("y");
  // Names and components mixed, so neither can pass for the order of scheduling.
  x->Invoke("C", 0.1f);
  y->Invoke("A", 0.1f);
  x->Invoke("A", 0.1f);
  y->Invoke("B", 0.1f);
  // Both due within the frame after: the one due first runs first.
  y->Invoke("C", 0.11f);
  x->Invoke("B", 0.105f);
  Frames(6);  // 0.1 s
  EXPECT_EQ(Take(), (Strings{"xC", "yA", "xA", "yB"}));
  Frames(1);
  EXPECT_EQ(Take(), (Strings{"xB", "yC"}));

  // Repeating calls keep that order every time they come round: at 0, 0.1 and 0.2 s.
  x->InvokeRepeating("B", 0, 0.1f);
  y->InvokeRepeating("A", 0, 0.1f);
  x->InvokeRepeating("A", 0, 0.1f);
  Frames(13);
  EXPECT_EQ(Take(), (Strings{"xB", "yA", "xA", "xB", "yA", "xA", "xB", "yA", "xA"}));
}

TEST_F(SequenceTest, ScheduledCallsFireWhileTheirObjectIsInactive) {
  Stepper* s = Make();
  s->Invoke("Tick", 0.1f);
  s->GetEntity()->SetActive(false);  // a hidden panel's pending call
  EXPECT_TRUE(s->IsInvoking("Tick"));
  Frames(7);
  EXPECT_EQ(s->log, (Strings{"tick@5"}));
}

TEST_F(SequenceTest, ScheduledCallsEndWithTheirComponent) {
  Stepper* s = Make();
  s->InvokeRepeating("Tick", 0, 0.1f);
  Ref<Stepper> ref(s);
  engine.Objects().Destroy(s->GetEntity());
  Frames(30);
  EXPECT_FALSE(ref);
}

TEST_F(SequenceTest, EventConnectionsBreakWhenTheirOwnerIsDestroyed) {
  Event<int> died;
  Stepper* a = Make();
  Stepper* b = Make();
  int sum = 0;
  uint64_t self = 0;
  died.Subscribe(a, [&](int v) { sum += v; });
  self = died.Subscribe(b, [&](int v) {
    sum += 100 * v;
    died.Unsubscribe(self);  // a handler may leave while being called
  });
  died.Raise(1);
  EXPECT_EQ(sum, 101);
  died.Raise(1);
  EXPECT_EQ(sum, 102);
  engine.Objects().Destroy(a->GetEntity());
  Frame();
  died.Raise(1);
  EXPECT_EQ(sum, 102);
  EXPECT_EQ(died.ConnectionCount(), 0u);
}

TEST_F(SequenceTest, HandlersSubscribedDuringARaiseAnswerFromTheNextOne) {
  struct Log {
    Event<int> shot;
    std::vector<int> heard;
    bool added = false;
  } log;
  // The handler captures one pointer, so std::function keeps it inside the connection
  // itself: had the subscriptions below moved the connection while it runs, its read of the
  // capture after them would touch freed memory (the sanitizer build reports it).
  log.shot.Subscribe(nullptr, [&log](int v) {
    if (!log.added)
      for (int i = 0; i < 64; ++i) log.shot.Subscribe(nullptr, [&log](int w) { log.heard.push_back(w); });
    log.added = true;
    log.heard.push_back(v * 7);
  });
  log.shot.Raise(1);
  EXPECT_EQ(log.heard, std::vector<int>{7});
  log.heard.clear();
  log.shot.Raise(2);
  ASSERT_EQ(log.heard.size(), 65u);
  EXPECT_EQ(log.heard.front(), 14);
  EXPECT_EQ(std::count(log.heard.begin(), log.heard.end(), 2), 64);
  EXPECT_EQ(log.shot.ConnectionCount(), 65u);
}

}  // namespace
}  // namespace outpost::test
