/*
 * Turns the engine's lifecycle calls into plain strings, so that a test can compare their order
 * with a written list. The classes are registered once per suite, MakeRecorder builds a labelled
 * object, Frame or Frames drives the engine, and Take returns what was logged since the last call.
 * The journal outlives each test, so SetUp empties it, while the engine is a fixture member and
 * starts new every time.
 */
#pragma once
// A small fixture for engine tests: an engine with a memory-only store and a recorder
// component whose lifecycle calls land in one shared journal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameClasses.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"

namespace outpost::test {

// A static inside an inline function is one object for the whole program, so test files that
// include this header share the same list.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

// The label is read when a hook runs, not when the component is added, so it has to be set before
// the first hook whose text matters.
class Recorder : public Component {
 public:
  std::string label = "r";
  int counter = 0;
  float speed = 1.5f;
  Ref<Entity> target;
  Ref<Recorder> peer;
  std::vector<int> numbers;

  void OnCreate() override { Journal().push_back(label + ".create"); }
  void OnEnable() override { Journal().push_back(label + ".enable"); }
  void OnStart() override { Journal().push_back(label + ".start"); }
  void OnFixedUpdate() override { Journal().push_back(label + ".fixed"); }
  void OnUpdate() override { Journal().push_back(label + ".update"); }
  void OnLateUpdate() override { Journal().push_back(label + ".late"); }
  void OnDisable() override { Journal().push_back(label + ".disable"); }
  void OnDestroy() override { Journal().push_back(label + ".destroy"); }
  void OnApplicationPause(bool p) override { Journal().push_back(label + (p ? ".pause" : ".resume")); }

  void Bump() { ++counter; }
  void Add(int n) { counter += n; }

  static void Reflect(ClassBuilder<Recorder>& c) {
    c.Field("label", &Recorder::label);
    c.Field("speed", &Recorder::speed);
    c.Field("target", &Recorder::target);
    c.Field("peer", &Recorder::peer);
    c.Field("numbers", &Recorder::numbers);
    c.State("counter", &Recorder::counter);
    c.Op("Bump", &Recorder::Bump);
    c.Op("Add", &Recorder::Add);
  }
};

// A component with no per-frame work: the engine must not list it for updates.
class Quiet : public Component {
 public:
  int value = 0;
  static void Reflect(ClassBuilder<Quiet>& c) { c.Field("value", &Quiet::value); }
};

// Runs again for each suite built on CoreTest, so adding the same class under the same name has to
// be repeatable within one process.
inline void RegisterTestClasses() {
  RegisterGameClasses();
  Registry::Get().Add<Recorder>("TestRecorder");
  Registry::Get().Add<Quiet>("TestQuiet");
}

class CoreTest : public ::testing::Test {
 protected:
  // Static, so a derived fixture that declares its own version hides this one and has to call it,
  // or the test classes stay unregistered.
  static void SetUpTestSuite() { RegisterTestClasses(); }
  void SetUp() override {
    // The log is shared beyond this fixture, so TearDown turns the echo back on.
    DebugLog().SetEchoToStderr(false);
    Journal().clear();
  }
  void TearDown() override { DebugLog().SetEchoToStderr(true); }

  // With active true and an active parent, the create and enable lines are already in the journal
  // on return. With active false, or under an inactive parent, nothing has been logged yet. The
  // engine owns the result, so the pointer must not be used once the object is destroyed.
  Recorder* MakeRecorder(const std::string& label, Entity* parent = nullptr, bool active = true) {
    Entity* e = engine.Objects().CreateEntity(label, parent);
    e->SetActive(false);  // so the label is set before the creation step runs
    auto* r = e->AddComponent<Recorder>();
    r->label = label;
    if (active) e->SetActive(true);
    return r;
  }
  // The default step of about 0.0167 s is shorter than the 0.02 s physics step, so such a frame
  // may pass without a physics update. Pass 0.02 where the count matters.
  void Frame(double dt = 1.0 / 60) { engine.RunFrame(dt); }
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine.RunFrame(dt);
  }
  // Emptying the journal here makes each comparison cover just the calls since the previous one.
  static std::vector<std::string> Take() {
    auto out = Journal();
    Journal().clear();
    return out;
  }

  Engine engine;
};

}  // namespace outpost::test
