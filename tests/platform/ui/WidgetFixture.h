#pragma once
// A small fixture for widget, input, audio and animation tests: an engine with the platform
// modules installed, a canvas helper, and a probe component whose calls land in one journal
// so bindings and animation events can be checked in order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/GameClasses.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace outpost::test {

inline std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

class WidgetProbe : public Component {
 public:
  std::string label = "probe";
  void Hit() { Calls().push_back(label + ".Hit"); }
  void Note(std::string s) { Calls().push_back(label + ".Note " + s); }
  void Amount(float v) { Calls().push_back(label + ".Amount " + std::to_string(v)); }
  void Count(int n) { Calls().push_back(label + ".Count " + std::to_string(n)); }
  void Pick(Entity* e) { Calls().push_back(label + ".Pick " + (e ? e->Path() : std::string("null"))); }

  static void Reflect(ClassBuilder<WidgetProbe>& c) {
    c.Op("Hit", &WidgetProbe::Hit);
    c.Op("Note", &WidgetProbe::Note);
    c.Op("Amount", &WidgetProbe::Amount);
    c.Op("Count", &WidgetProbe::Count);
    c.Op("Pick", &WidgetProbe::Pick);
  }
};

class WidgetTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterGameClasses();
    Registry::Get().Add<WidgetProbe>("WidgetProbe");
  }
  void SetUp() override {
    DebugLog().SetEchoToStderr(false);
    Calls().clear();
    engine = std::make_unique<Engine>();
    InstallPlatformModules(*engine);
  }
  void TearDown() override {
    engine.reset();
    DebugLog().SetEchoToStderr(true);
  }

  Entity* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    Entity* e = engine->Objects().CreateEntity(name);
    e->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return e;
  }
  // A widget object with a rect of `size` whose top-left corner sits at `topLeft` on the
  // reference screen (its parent must cover the screen, as a canvas does).
  template <class T>
  T* MakeWidget(const std::string& name, Entity* parent, Vec2 topLeft, Vec2 size) {
    Entity* e = engine->Objects().CreateEntity(name, parent);
    auto* r = e->AddComponent<UiRect>();
    r->anchorMin = r->anchorMax = {0, 1};  // the parent's top-left corner
    r->pivot = {0, 1};
    r->position = {topLeft.x, -topLeft.y};
    r->size = size;
    return e->AddComponent<T>();
  }
  WidgetProbe* MakeProbe(const std::string& label, Entity* parent = nullptr) {
    auto* p = engine->Objects().CreateEntity(label, parent)->AddComponent<WidgetProbe>();
    p->label = label;
    return p;
  }
  void Frame(double dt = 1.0 / 64) { engine->RunFrame(dt); }
  void Frames(int n, double dt = 1.0 / 64) {
    for (int i = 0; i < n; ++i) engine->RunFrame(dt);
  }
  // Log lines written since the last call.
  static std::vector<std::string> NewLog() { return DebugLog().TakeUnread(); }
  static size_t CountContaining(const std::vector<std::string>& lines, const std::string& part) {
    size_t n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }

  std::unique_ptr<Engine> engine;
};

}  // namespace outpost::test
