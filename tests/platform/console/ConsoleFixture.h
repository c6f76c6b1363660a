/*
 * Builds an engine and a console in process, so that a test can run script text and look at both
 * the printed output and the live objects. ConsoleTestConfig() registers the probe class before
 * the engine is made from the config, then the constructor installs the platform modules. A test
 * loads a scene with Load(), runs lines with Run(), and compares Output() or the fields of
 * Probe(). Engine state carries over from one Run() to the next within a test, while the output is
 * cleared each time.
 */
#pragma once
// A small fixture for console tests: an engine over the console test scenes
// (tests/data/console/scenes) and a probe component with a field and an operation of every
// kind the console reads, sets and calls.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/GameClasses.h"
#include "platform/PlatformModules.h"
#include "platform/console/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"

namespace outpost::test {

#define OUTPOST_CONSOLE_TEST_CONTENT OUTPOST_CONTENT_DIR "/../tests/data/console"

// A record for lists of structured values. The names given in Reflect are the ones scripts write,
// as in items[1].weaponPrice, and printed JSON shows the members in this order.
struct ProbeItem {
  std::string weaponName;
  int weaponPrice = 0;
  static void Reflect(RecordBuilder<ProbeItem>& r) {
    r.Field("weaponName", &ProbeItem::weaponName);
    r.Field("weaponPrice", &ProbeItem::weaponPrice);
  }
};

class ConsoleProbe : public Component {
 public:
  void OnApplicationPause(bool p) override { paused = p; }

  Ref<Entity> target;
  std::vector<Ref<Entity>> buttons;
  std::vector<int> numbers;
  std::vector<ProbeItem> items;
  std::string label = "probe";
  float speed = 1.5f;
  bool flag = false;

  // These members are changed by the operations and the pause callback below, and scripts read
  // them back through "get field" just like the ones above.
  int count = 0;
  float scale = 0;
  std::string name;
  std::string picked;
  bool paused = false;

  void Bump() { ++count; }
  void Add(int n) { count += n; }
  void Scale(float v) { scale = v; }
  void Name(std::string s) { name = std::move(s); }
  void Flag(bool b) { flag = b; }
  // Keeps the path as text, so a test can check which object the argument was resolved to. A null
  // reference gives "none".
  void Pick(Entity* e) { picked = e ? e->Path() : "none"; }
  // Lets a test check that an exception from an operation becomes a script error instead of
  // escaping from the console.
  void Fail() { throw std::runtime_error("probe failure"); }
  void Say(std::string s) { LogLine("ConsoleProbe: " + s); }

  // The strings are what scripts and tests use to reach the members, so a name changed here has to
  // change there too.
  static void Reflect(ClassBuilder<ConsoleProbe>& c) {
    c.Field("target", &ConsoleProbe::target);
    c.Field("buttons", &ConsoleProbe::buttons);
    c.Field("numbers", &ConsoleProbe::numbers);
    c.Field("items", &ConsoleProbe::items);
    c.Field("label", &ConsoleProbe::label);
    c.Field("speed", &ConsoleProbe::speed);
    c.Field("flag", &ConsoleProbe::flag);
    c.State("count", &ConsoleProbe::count);
    c.State("scale", &ConsoleProbe::scale);
    c.State("name", &ConsoleProbe::name);
    c.State("picked", &ConsoleProbe::picked);
    c.State("paused", &ConsoleProbe::paused);
    c.Op("Bump", &ConsoleProbe::Bump);
    c.Op("Add", &ConsoleProbe::Add);
    c.Op("Scale", &ConsoleProbe::Scale);
    c.Op("Name", &ConsoleProbe::Name);
    c.Op("Flag", &ConsoleProbe::Flag);
    c.Op("Pick", &ConsoleProbe::Pick);
    c.Op("Fail", &ConsoleProbe::Fail);
    c.Op("Say", &ConsoleProbe::Say);
  }
};

inline void RegisterConsoleProbe() {
  RegisterGameClasses();
  // This runs again for every test's fixture while the registry is shared by the whole process, so
  // the class is added just the first time.
  if (!Registry::Get().Find("ConsoleProbe")) Registry::Get().Add<ConsoleProbe>("ConsoleProbe");
}

inline EngineConfig ConsoleTestConfig() {
  RegisterConsoleProbe();
  EngineConfig config;
  config.contentDir = OUTPOST_CONSOLE_TEST_CONTENT;
  return config;
}

class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() : engine(ConsoleTestConfig()), console(engine, out) {
    InstallPlatformModules(engine);
    // Replaces the effect of "abort" with a counter, so the test process lives on to check what
    // happened.
    console.SetAbortHandler([this] { ++aborts; });
  }

  // ASSERT_TRUE leaves this helper but not the test that called it. After a failed load the test
  // body goes on, and Probe() then throws if there is no probe.
  void Load(const std::string& scene) { ASSERT_TRUE(engine.Scenes().LoadSceneNow(scene)) << engine.Scenes().LastLoadError(); }
  // Runs a script named t.txt; Output() then holds what it printed.
  int Run(const std::string& script) {
    out.str("");
    return console.RunScript(script, "t.txt");
  }
  std::string Output() const { return out.str(); }
  // The argument true includes inactive objects, so the probe is found even after a test has
  // switched its object off.
  ConsoleProbe& Probe() {
    auto* p = engine.Objects().FindComponent<ConsoleProbe>(true);
    if (!p) throw std::logic_error("no probe in the scene");
    return *p;
  }

  // The order of these members matters: console is built from engine and out, so both have to be
  // constructed before it and destroyed after it.
  Engine engine;
  std::ostringstream out;
  Console console;
  int aborts = 0;
};

}  // namespace outpost::test
