// Soldier framework: the frame cost of a fight between two teams of soldiers (perception,
// brains, guns, hits), reported per soldier.
#include <benchmark/benchmark.h>

#include <string>

#include "game/GameClasses.h"
#include "platform/ai/SoldierBrain.h"
#include "platform/ai/SoldierGun.h"
#include "platform/ai/SoldierHealth.h"
#include "platform/ai/SoldierHitBox.h"
#include "platform/ai/SoldierPerception.h"
#include "platform/ai/TeamMember.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace outpost {
namespace {

Entity* MakeFighter(Engine& engine, int index, int team, Vec3 pos) {
  Entity* s = engine.CreateEntity("Soldier" + std::to_string(index));
  s->SetPosition(pos);
  s->SetRotation(Quat::Euler(0, team == 1 ? 0.0f : 180.0f, 0));
  s->AddComponent<TeamMember>()->team = team;
  // Nobody falls during the measurement: the fight stays the same size.
  s->AddComponent<SoldierHealth>()->health = 1e9f;
  s->AddComponent<SoldierPerception>();
  s->AddComponent<SoldierGun>();
  s->AddComponent<SoldierBrain>()->style = index % 2 ? SoldierStyle::Berserker : SoldierStyle::Tactical;
  Entity* body = engine.CreateEntity("Body", s);
  body->SetLocalPosition({0, 1.1f, 0});
  body->AddComponent<SoldierHitBox>();
  return s;
}

// Two lines of n/2 soldiers 30 m apart, fighting; the figure to compare is the time per soldier.
void BM_FightFramePerSoldier(benchmark::State& state) {
  RegisterGameClasses();
  DebugLog().SetEchoToStderr(false);
  Engine engine;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    int team = i % 2 ? 2 : 1;
    float x = static_cast<float>(i / 2) * 2.0f;
    MakeFighter(engine, i, team, {x, 0, team == 1 ? 0.0f : 30.0f});
  }
  // Let the fight start: everyone has looked and chosen a target.
  for (int i = 0; i < 60; ++i) engine.RunFrame(1.0 / 60);
  for (auto _ : state) engine.RunFrame(1.0 / 60);
  // Seconds of frame per soldier (printed with its SI prefix: 1.2u = 1.2 µs).
  state.counters["per_soldier"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FightFramePerSoldier)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace outpost
