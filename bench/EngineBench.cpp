// Frame-loop costs: per live component per frame, and per resumed timed sequence.
#include <benchmark/benchmark.h>

#include "game/GameClasses.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Sequence.h"
#include "platform/core/World.h"

namespace outpost {
namespace {

class Spinner : public Component {
 public:
  float angle = 0;
  void OnUpdate() override { angle += GetEngine().GetTime().deltaTime * 90.0f; }
};

class Waiter : public Component {
 public:
  Sequence EveryFrame() {
    for (;;) co_await NextFrame{};
  }
};

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterGameClasses();
  Registry::Get().Add<Spinner>("BenchSpinner");
  Registry::Get().Add<Waiter>("BenchWaiter");
  DebugLog().SetEchoToStderr(false);
}

// One frame with N updating components; the figure a reader compares is ns per component.
void BM_FramePerComponent(benchmark::State& state) {
  Setup();
  Engine engine;
  const int n = static_cast<int>(state.range(0));
  Entity* root = engine.Objects().CreateEntity("root");
  for (int i = 0; i < n; ++i) engine.Objects().CreateEntity("s", root)->AddComponent<Spinner>();
  engine.RunFrame(1.0 / 60);
  for (auto _ : state) engine.RunFrame(1.0 / 60);
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FramePerComponent)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One frame resuming N sequences that wait a frame each; ns per resumed sequence.
void BM_FramePerSequence(benchmark::State& state) {
  Setup();
  Engine engine;
  const int n = static_cast<int>(state.range(0));
  Entity* e = engine.Objects().CreateEntity("w");
  auto* w = e->AddComponent<Waiter>();
  for (int i = 0; i < n; ++i) w->StartSequence(w->EveryFrame());
  engine.RunFrame(1.0 / 60);
  for (auto _ : state) engine.RunFrame(1.0 / 60);
  state.counters["ns_per_sequence"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FramePerSequence)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace outpost
