/*
 * Checks the animation state machine and the simpler clip player by stepping an engine in exact
 * fractions of a second and reading the state, time and calls that result. Machines are mostly
 * built in code on an inactive object, which is then activated so that the animator starts with
 * its data in place. Triggers, bools and clip ends move it between states, and a probe on the same
 * object records the functions that events call. The last test takes the same kind of machine from
 * scene files written to a temporary directory.
 */
#include <filesystem>
#include <fstream>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "tests/platform/ui/WidgetFixture.h"

namespace outpost::test {
namespace {

// An empty `next` means the state has no successor, so a clip that does not loop holds at its end.
AnimState State(std::string name, float length, bool loop, std::string next = {}) {
  AnimState s;
  s.name = std::move(name);
  s.length = length;
  s.loop = loop;
  s.next = std::move(next);
  return s;
}

// A `from` of "*" stands for whichever state is current.
AnimTransition OnTrigger(std::string from, std::string to, std::string trigger) {
  AnimTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.trigger = std::move(trigger);
  return t;
}

class AnimatorTest : public WidgetTest {
 protected:
  // An animator configured before its object becomes active, as scene data would be.
  Animator* MakeAnimator(std::vector<AnimState> states, std::vector<AnimTransition> transitions = {}) {
    Entity* e = engine->Objects().CreateEntity("Boss");
    // Inactive while being filled, so the animator does not start on an empty machine. Once
    // activated it is in the first state of the list, before a frame has run.
    e->SetActive(false);
    auto* a = e->AddComponent<Animator>();
    a->states = std::move(states);
    a->transitions = std::move(transitions);
    // Sits on the same object to receive event calls, which it records as "boss." and the
    // function's name.
    auto* probe = e->AddComponent<WidgetProbe>();
    probe->label = "boss";
    e->SetActive(true);
    return a;
  }
};

// Frames of 1/64 s: exact in binary, so times add up without rounding.
constexpr double kFrame = 1.0 / 64;

TEST_F(AnimatorTest, TriggerMovesTheStateOnceAndIsConsumed) {
  auto* a = MakeAnimator({State("Idle", 1, true), State("Walk", 1, true)},
                         {OnTrigger("*", "Walk", "Walk"), OnTrigger("Walk", "Idle", "Idle")});
  EXPECT_EQ(a->CurrentState(), "Idle");
  std::string error;
  ASSERT_TRUE(engine->Objects().CallOp(*a, "SetTrigger", std::string("Walk"), error));
  Frame(kFrame);
  EXPECT_EQ(a->CurrentState(), "Walk");
  EXPECT_FALSE(a->IsTriggerSet("Walk"));
  // The transition is taken before the frame's time is added, so Walk already stands at 1/64 s and
  // not at 0.
  EXPECT_FLOAT_EQ(a->StateTime(), kFrame);

  // A trigger with no transition from this state waits until one applies.
  a->SetTrigger("Idle");
  // Withdrawn before a frame could act on it, so the three frames below stay in Walk. The same
  // trigger set again and left alone does move to Idle.
  a->ResetTrigger("Idle");
  Frames(3, kFrame);
  EXPECT_EQ(a->CurrentState(), "Walk");
  a->SetTrigger("Idle");
  Frame(kFrame);
  EXPECT_EQ(a->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, ClipEndFollowsNextAtSpeedAndHoldsWithoutNext) {
  auto* a = MakeAnimator({State("Open", 0.5f, false, "Opened"), State("Opened", 0.25f, false)});
  a->speed = 2;  // the 0.5 s clip takes 0.25 s
  Frames(15, kFrame);  // 0.234 s
  EXPECT_EQ(a->CurrentState(), "Open");
  // 15 frames at speed 2 cover 30/64 s of the 0.5 s clip, which is 0.9375 of it; the sixteenth
  // frame reaches exactly 1.
  EXPECT_NEAR(a->NormalizedTime(), 15 * kFrame * 2 / 0.5, 1e-6);
  Frame(kFrame);  // 0.25 s: the clip is over
  EXPECT_EQ(a->CurrentState(), "Opened");
  // At speed 2 these frames cover 2 s of a 0.25 s clip. With no next state it stays in Opened, and
  // the normalized time stops at 1 instead of growing.
  Frames(64, kFrame);
  EXPECT_EQ(a->CurrentState(), "Opened");
  EXPECT_FLOAT_EQ(a->NormalizedTime(), 1);
  // The length is the clip's own and is not shortened by the speed.
  EXPECT_FLOAT_EQ(a->CurrentStateLength(), 0.25f);
}

TEST_F(AnimatorTest, AdvancesInGameTimeOnlyWhileEnabled) {
  auto* a = MakeAnimator({State("Run", 1, true)});
  engine->GetTime().timeScale = 0;
  Frames(4, kFrame);
  EXPECT_FLOAT_EQ(a->StateTime(), 0);
  // Time starts to count here although the time scale is still 0, and the four earlier frames are
  // not made up for.
  a->unscaledTime = true;  // a menu animation on a paused game
  Frames(4, kFrame);
  EXPECT_FLOAT_EQ(a->StateTime(), 4 * kFrame);
  a->SetEnabled(false);
  Frames(4, kFrame);
  EXPECT_FLOAT_EQ(a->StateTime(), 4 * kFrame);
  a->SetEnabled(true);
  Frame(kFrame);
  // Enabling again goes on from the held time, 4 frames plus 1, and does not restart the clip.
  EXPECT_FLOAT_EQ(a->StateTime(), 5 * kFrame);
}

TEST_F(AnimatorTest, BoolTransitionsAndEventsCallTheObject) {
  AnimState open = State("Open", 0.5f, false, "Idle");
  AnimEvent start, end;
  start.time = 0;
  start.function = "Hit";
  // Placed exactly at the clip's end, so it must still fire in the frame that leaves for Idle. The
  // other event sits at 0 and must fire on entering.
  end.time = 0.5f;
  end.function = "Note";
  end.arg.value = std::string("opened");
  open.events = {start, end};
  AnimTransition byFlag;
  byFlag.from = "Idle";
  byFlag.to = "Open";
  byFlag.boolName = "isOpen";
  auto* a = MakeAnimator({State("Idle", 1, true), open}, {byFlag});

  Frames(2, kFrame);
  EXPECT_EQ(a->CurrentState(), "Idle");
  a->SetBool("isOpen", true);
  // Unlike a trigger, a bool is not used up by the transition it causes and stays true until it is
  // set back.
  Frame(kFrame);
  EXPECT_EQ(a->CurrentState(), "Open");
  a->SetBool("isOpen", false);  // or Idle would open again after the clip
  // The clip needs 32 frames, so 40 leave room for the return to Idle and for seeing that it does
  // not open again.
  Frames(40, kFrame);
  EXPECT_EQ(a->CurrentState(), "Idle");
  // Each event once, in time order, on the animator's object.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"boss.Hit", "boss.Note opened"}));
}

TEST_F(AnimatorTest, BadMachinesAreReportedAndUnknownStatesIgnored) {
  AnimTransition none;
  none.to = "Idle";
  // Drops what was logged so far, so that the count below covers this machine alone.
  NewLog();
  auto* a = MakeAnimator({State("Idle", 1, true, "Nowhere")}, {none, OnTrigger("*", "Ghost", "Go")});
  const auto log = NewLog();
  // Three complaints are due: Idle's next state does not exist, `none` has neither a trigger nor a
  // bool, and the last transition leads to the missing Ghost.
  EXPECT_EQ(CountContaining(log, "Animator: 'Boss'"), 3u);
  a->Play("Ghost");
  a->SetTrigger("Go");
  Frame(kFrame);
  EXPECT_EQ(a->CurrentState(), "Idle");
  // The message comes from Play alone; the trigger that leads to Ghost changes nothing and adds no
  // second one.
  EXPECT_EQ(CountContaining(NewLog(), "unknown state \"Ghost\""), 1u);
}

TEST_F(AnimatorTest, ClipPlayerPlaysForItsLengthOrLoops) {
  Entity* e = engine->Objects().CreateEntity("Kit");
  e->SetActive(false);
  auto* p = e->AddComponent<ClipPlayer>();
  // This clip starts by itself on activation, while those in the list wait for PlayClip.
  p->clip = "HealthButtonAnim";
  p->length = 0.25f;
  p->clips = {{"KitMinusANimation", 0.5f, false}, {"Pulse", 0.125f, true}};
  e->SetActive(true);
  EXPECT_TRUE(p->IsPlaying("HealthButtonAnim"));
  // 16 frames are exactly the clip's 0.25 s, so it is over on the last of them.
  Frames(16, kFrame);
  EXPECT_FALSE(p->IsPlaying());

  p->PlayClip("KitMinusANimation");
  EXPECT_FLOAT_EQ(p->Length(), 0.5f);
  // 31 of the 32 frames that 0.5 s takes; the next one ends it.
  Frames(31, kFrame);
  EXPECT_TRUE(p->IsPlaying());
  Frame(kFrame);
  EXPECT_FALSE(p->IsPlaying());

  p->PlayClip("Pulse");
  // 100 frames are about 1.56 s, or twelve and a half rounds of the 0.125 s loop.
  Frames(100, kFrame);
  EXPECT_TRUE(p->IsPlaying("Pulse"));
  // An unknown name leaves the running clip alone instead of stopping it.
  p->PlayClip("Nope");
  EXPECT_TRUE(p->IsPlaying("Pulse"));
}

TEST_F(AnimatorTest, ControllersComeFromSceneDataByName) {
  namespace fs = std::filesystem;
  // The process id keeps test runs at the same time out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("outpost-anim-" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  // The unnamed stream closes at the end of its statement, so the file is complete before the
  // engine reads it.
  std::ofstream(dir / "scenes/build.json") << R"({"scenes": ["Door"]})";
  std::ofstream(dir / "scenes/Door.json") << R"J({"name": "Door",
    "animatorControllers": {"DoorController": {
      "states": [{"name": "Closed", "length": 1, "loop": true},
                 {"name": "Opening", "length": 0.5, "next": "Open"},
                 {"name": "Open", "length": 1, "loop": true}],
      "transitions": [{"from": "Closed", "to": "Opening", "trigger": "isOpen"}]}},
    "objects": [{"name": "door", "components": [{"type": "Animator", "controller": "DoorController"}]},
                {"name": "lost", "components": [{"type": "Animator", "controller": "Missing"}]}]})J";
  // The fixture's engine is released first and then replaced by one that reads its content from
  // the new directory.
  engine.reset();
  EngineConfig cfg;
  cfg.contentDir = dir.string();
  engine = std::make_unique<Engine>(cfg);
  InstallPlatformModules(*engine);
  NewLog();
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("Door")) << engine->Scenes().LastLoadError();
  // A missing controller costs one log line and does not make the scene fail to load.
  EXPECT_EQ(CountContaining(NewLog(), "controller \"Missing\" on 'lost' is unknown"), 1u);

  auto* a = engine->Scenes().ActiveScene()->FindPath("door")->GetComponent<Animator>();
  EXPECT_EQ(a->CurrentState(), "Closed");
  a->SetTrigger("isOpen");
  // Opening lasts 32 frames, so 33 carry it through the clip and on to its next state.
  Frames(33, kFrame);
  EXPECT_EQ(a->CurrentState(), "Open");
  // The engine goes before the directory it was reading from is deleted.
  engine.reset();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace outpost::test
