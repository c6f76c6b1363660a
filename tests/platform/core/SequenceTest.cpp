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
  void Tick() { log.push_back("tick@" + std::to_string(Frame())); }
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
  }
  Stepper* Make() { return engine.Objects().CreateEntity("s")->AddComponent<Stepper>(); }
};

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
