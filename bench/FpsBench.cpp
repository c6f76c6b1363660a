// Player framework: the frame cost of the player with its trigger held (controls, view,
// weapon timing, hit scans, crosshair sphere cast), and of the autopilot choosing among n
// enemies in sight, per enemy; with the heap allocations per frame ("allocs_per_frame").
#include <benchmark/benchmark.h>

#include <string>

#include "bench/HeapCount.h"
#include "game/GameClasses.h"
#include "platform/PlatformModules.h"
#include "platform/ai/TeamMember.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fps/Autopilot.h"
#include "platform/fps/CrosshairTracker.h"
#include "platform/fps/FpsCamera.h"
#include "platform/fps/FpsInput.h"
#include "platform/fps/FpsPlayer.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "platform/fps/WeaponHolder.h"

namespace outpost {
namespace {

// Both benchmarks run on this player, which the caller's engine creates and holds; the returned
// pointer only refers to it. The camera is a child entity, so it follows the player's position.
Entity* MakePlayer(Engine& engine) {
  Entity* p = engine.Objects().CreateEntity("Player");
  p->SetTag("Player");
  Entity* cam = engine.Objects().CreateEntity("Camera", p);
  cam->AddComponent<FpsCamera>();
  p->AddComponent<FpsInput>();
  p->AddComponent<PlayerDamageHandler>()->god = true;
  p->AddComponent<TeamMember>()->team = 0;
  auto* holder = p->AddComponent<WeaponHolder>();
  WeaponDefinition rifle;
  rifle.name = "Rifle";
  rifle.automatic = true;
  rifle.fireInterval = 0.1f;
  // At one shot per 0.1 s, about every sixth frame, a million rounds last some six million frames,
  // so the empty reserve does not come into play within a normal run.
  rifle.magazine = 1000000;
  rifle.reserve = 0;
  holder->weapons = {rifle};
  p->AddComponent<CrosshairTracker>();
  p->AddComponent<FpsPlayer>();
  return p;
}

void BM_PlayerFrameFiring(benchmark::State& state) {
  RegisterGameClasses();
  DebugLog().SetEchoToStderr(false);
  Engine engine;
  InstallPlatformModules(engine);
  Entity* p = MakePlayer(engine);
  for (int i = 0; i < 30; ++i) engine.RunFrame(1.0 / 60);
  // Pressed once and not released, so the automatic rifle keeps firing through the whole timed
  // loop.
  p->GetComponent<FpsInput>()->FirePress();
  // Read after the 30 warm-up frames, half a second of game time, so building the engine and its
  // first frames stay out of allocs_per_frame.
  const uint64_t before = HeapAllocations();
  RecordAllocSites(true);
  for (auto _ : state) engine.RunFrame(1.0 / 60);
  state.counters["allocs_per_frame"] =
      static_cast<double>(HeapAllocations() - before) / static_cast<double>(state.iterations());
  // Comes after the counter was read, because printing allocates a list of its own.
  PrintAllocSites("player firing", 30);
  state.counters["shots"] = p->GetComponent<WeaponHolder>()->ShotsFired();
}
BENCHMARK(BM_PlayerFrameFiring)->Unit(benchmark::kMicrosecond);

// The autopilot's decision among n enemies standing in a line ahead (nobody falls).
void BM_AutopilotFramePerEnemy(benchmark::State& state) {
  RegisterGameClasses();
  DebugLog().SetEchoToStderr(false);
  Engine engine;
  InstallPlatformModules(engine);
  Entity* p = MakePlayer(engine);
  p->AddComponent<Autopilot>();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    Entity* e = engine.Objects().CreateEntity("Enemy" + std::to_string(i));
    // Rows of 20, one unit apart: enemy 45 gets x = 5 - 10 = -5 and z = 20 + 2 = 22, and 200
    // enemies fill ten rows from z 20 to 29.
    e->SetPosition({static_cast<float>(i % 20) - 10.0f, 0, 20.0f + static_cast<float>(i / 20)});
    e->AddComponent<TeamMember>()->team = 1;
    Entity* head = engine.Objects().CreateEntity("Head", e);
    head->SetTag("Head");
    head->SetLocalPosition({0, 1.6f, 0});
  }
  for (int i = 0; i < 30; ++i) engine.RunFrame(1.0 / 60);
  const uint64_t before = HeapAllocations();
  RecordAllocSites(true);
  for (auto _ : state) engine.RunFrame(1.0 / 60);
  state.counters["allocs_per_frame"] =
      static_cast<double>(HeapAllocations() - before) / static_cast<double>(state.iterations());
  PrintAllocSites("autopilot", 30);
  // Rate plus invert gives time divided by (iterations * n). The whole frame is shared out,
  // including the player's fixed cost, so the figure for 5 enemies carries more of that cost per
  // enemy than the one for 200.
  state.counters["perEnemy"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AutopilotFramePerEnemy)->Arg(5)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace outpost
