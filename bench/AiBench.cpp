// Soldier framework: the frame cost of a fight between two teams of template soldiers
// (perception rays, brains, navigation agents, guns, hits, animation), per soldier.
#include <benchmark/benchmark.h>

#include <ctime>
#include <map>

#include "bench/HeapCount.h"
#include "game/GameClasses.h"
#include "platform/PlatformModules.h"
#include "platform/ai/SoldierHealth.h"
#include "platform/ai/TeamMember.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"

namespace outpost {
namespace {

// Two blocks of n/2 soldiers (rows of ten, 2 m apart) facing each other 30 m apart in the
// soldier arena; the figures to compare are the frame time per soldier and the heap
// allocations per frame ("allocs_per_frame", none expected once the fight is on).
void BM_FightFramePerSoldier(benchmark::State& state) {
  RegisterGameClasses();
  DebugLog().SetEchoToStderr(false);
  Engine engine;
  InstallPlatformModules(engine);
  if (!engine.Scenes().LoadSceneNow("SoldierArena")) {
    state.SkipWithError("the soldier arena does not load");
    return;
  }
  Entity* model = engine.Scenes().ActiveScene()->FindPath("Blue");
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    int team = i % 2 ? 2 : 1;
    int k = i / 2;
    float x = static_cast<float>(k % 10) * 2.0f - 9.0f;
    float back = static_cast<float>(k / 10) * 2.0f;
    Vec3 pos{x, 0, team == 1 ? -back : 30.0f + back};
    Entity* s = engine.Objects().Spawn(*model, pos, Quat::Euler(0, team == 1 ? 0.0f : 180.0f, 0));
    s->GetComponent<TeamMember>()->team = team;
    // Nobody falls during the measurement: the fight stays the same size.
    s->GetComponent<SoldierHealth>()->health = 1e9f;
  }
  engine.Objects().DestroyImmediate(model);
  engine.Objects().DestroyImmediate(engine.Scenes().ActiveScene()->FindPath("Red"));
  // Let the fight start: everyone has looked and chosen a target.
  for (int i = 0; i < 60; ++i) engine.RunFrame(1.0 / 60);
  const uint64_t before = HeapAllocations();
  RecordAllocSites(true);
  const clock_t start = clock();
  for (auto _ : state) engine.RunFrame(1.0 / 60);
  // Counted before the counters' table takes its first new entry.
  const double allocsPerFrame =
      static_cast<double>(HeapAllocations() - before) / static_cast<double>(state.iterations());
  const double frameSecondsNow =
      static_cast<double>(clock() - start) / static_cast<double>(CLOCKS_PER_SEC) / static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = allocsPerFrame;
  PrintAllocSites("soldier fight", 40);
  // Seconds of frame per soldier (printed with its SI prefix: 12u = 12 µs).
  state.counters["per_soldier"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // The frame time of this process's runs by fight size, for the growth from 20 soldiers
  // ("ratio_to_20": linear growth is n / 20).
  static std::map<int, double> frameSeconds;
  frameSeconds[n] = frameSecondsNow;
  if (n != 20 && frameSeconds.count(20) && frameSeconds[20] > 0) state.counters["ratio_to_20"] = frameSeconds[n] / frameSeconds[20];
}
BENCHMARK(BM_FightFramePerSoldier)->Arg(20)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace outpost
