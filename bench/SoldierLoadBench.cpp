// The cost of a fight as it grows: free mode in the first environment, started from the
// consent screen as the autoplay starts it, with the spawner kept at n soldiers (a fallen one
// is replaced) against the autopilot. The figure is the process's CPU time per second of game
// time over 30 game seconds of fighting ("cpu_ms_per_game_s"); at 200 soldiers the ratio to
// the 20-soldier figure of the same run is printed too ("ratio_to_20": linear growth is 10).
// The player's health is topped up below 40, so the autopilot feels the hits but fights on;
// "kills" is the soldiers it brought down in the window.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "game/GameClasses.h"
#include "game/autoplay/AutoplayRun.h"
#include "game/enemies/MyEnemySpawner.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/fps/Autopilot.h"
#include "platform/fps/PlayerDamageHandler.h"

namespace outpost {
namespace {

constexpr double kFillSeconds = 2;      // game s into the level: the extra soldiers come
constexpr double kWindowStart = 6;      // game s into the level: the measurement starts
constexpr double kWindowSeconds = 30;   // game s measured
constexpr int kSpawnsPerFrame = 10;     // soldiers added per frame while filling up

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Keeps the fight at `soldiers` and measures the window.
class FightSize : public EngineSystem {
 public:
  explicit FightSize(int soldiers) : soldiers_(soldiers) {}
  void EndFrame(Engine& engine) override {
    const Scene* scene = engine.Scenes().ActiveScene();
    if (levelStart < 0 && scene && scene->Name().rfind("Env_", 0) == 0) levelStart = engine.GetTime().time;
    if (levelStart < 0) return;
    const double t = engine.GetTime().time - levelStart;
    if (t >= kFillSeconds)
      if (MyEnemySpawner* spawner = MyEnemySpawner::instance.Get(engine)) {
        std::erase_if(spawner->enemies, [](const Ref<Entity>& e) { return !e; });
        // Free mode's own step after the first five: one more soldier at a random point.
        for (int i = 0; i < kSpawnsPerFrame && static_cast<int>(spawner->enemies.size()) < soldiers_ && spawner->enemiess; ++i)
          spawner->EnemySpawner();
      }
    if (auto* player = engine.Objects().FindComponent<PlayerDamageHandler>())
      if (player->CurrentHealth < 40) player->SetHealth(100);
    auto* pilot = engine.Objects().FindComponent<Autopilot>();
    if (t >= kWindowStart && cpuStart < 0) {
      cpuStart = CpuSeconds();
      gameStart = engine.GetTime().time;
      killsStart = pilot ? pilot->kills : 0;
    }
    if (cpuStart >= 0 && cpuEnd < 0 && t >= kWindowStart + kWindowSeconds) {
      cpuEnd = CpuSeconds();
      gameEnd = engine.GetTime().time;
      kills = (pilot ? pilot->kills : 0) - killsStart;
    }
  }
  double levelStart = -1, cpuStart = -1, cpuEnd = -1, gameStart = 0, gameEnd = 0;
  int kills = 0;

 private:
  int soldiers_;
  int killsStart = 0;
};

void BM_FreeModeFightCpu(benchmark::State& state) {
  // This process's figures by fight size, for the ratio.
  static std::map<int, double> figures;
  RegisterGameClasses();
  DebugLog().SetEchoToStderr(false);
  namespace fs = std::filesystem;
  const int n = static_cast<int>(state.range(0));
  double msPerGameSecond = 0;
  int kills = 0;
  for (auto _ : state) {
    const fs::path dir = fs::temp_directory_path() / ("outpost-bench-fight-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    EngineConfig cfg;
    cfg.headless = true;
    cfg.seed = 7;
    cfg.dataDir = dir.string();
    cfg.cacheDir = (fs::temp_directory_path() / "outpost-bench-cache").string();
    cfg.clockStart = DeviceClock::Parse("2026-01-01T12:00:00");
    Engine engine(cfg);
    InstallPlatformModules(engine);
    FightSize probe(n);
    engine.AddSystem(&probe);
    AutoplayOptions o;
    o.mode = 4;
    o.maxSeconds = kWindowStart + kWindowSeconds + 0.5;
    std::ostringstream out, err;
    RunAutoplay(engine, o, out, err);
    engine.RemoveSystem(&probe);
    if (probe.cpuEnd < 0) {
      state.SkipWithError("the fight ended before the measured window did");
      fs::remove_all(dir);
      break;
    }
    msPerGameSecond = 1000 * (probe.cpuEnd - probe.cpuStart) / (probe.gameEnd - probe.gameStart);
    kills = probe.kills;
    fs::remove_all(dir);
  }
  figures[n] = msPerGameSecond;
  state.counters["cpu_ms_per_game_s"] = msPerGameSecond;
  state.counters["kills"] = kills;
  if (n != 20 && figures.count(20) && figures[20] > 0) state.counters["ratio_to_20"] = msPerGameSecond / figures[20];
  DebugLog().SetEchoToStderr(true);
}
BENCHMARK(BM_FreeModeFightCpu)->Arg(20)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace outpost
