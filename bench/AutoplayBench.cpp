// A whole level played by the autopilot, headless, from the consent screen to the result
// screen: how many seconds of game time the simulation runs per second of wall-clock time
// (counter "game_s_per_wall_s", from the launch), the level's game seconds and kills, and the heap allocations
// of its frames once the fight is on (from the level's fifth second to its result:
// "allocs_per_frame" is the mean, "allocs_median" and "allocs_max" the median and largest).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "bench/HeapCount.h"
#include "game/GameClasses.h"
#include "game/autoplay/AutoplayRun.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"

namespace outpost {
namespace {

// Game seconds of a level before its frames count: the soldiers are placed, the player has
// his weapon and the first enemies are in sight.
constexpr double kFightStartSeconds = 5;

// The allocation probe, started with the level scene: the game time its first frame ended at.
class LevelAllocProbe : public FrameAllocProbe {
 public:
  void EndFrame(Engine& engine) override {
    const Scene* scene = engine.Scenes().ActiveScene();
    if (levelStart < 0 && scene && scene->Name().rfind("Env_", 0) == 0) {
      levelStart = engine.GetTime().time;
      levelWall = std::chrono::steady_clock::now();
    }
    if (levelStart >= 0 && !recordingSites_ && engine.GetTime().time >= levelStart + kFightStartSeconds) {
      RecordAllocSites(true);
      recordingSites_ = true;
    }
    FrameAllocProbe::EndFrame(engine);
  }
  double levelStart = -1;
  std::chrono::steady_clock::time_point levelWall{};  // when the level's first frame ended

 private:
  bool recordingSites_ = false;
};

// `nextLevels`: won levels go on with the next-level button that many times; the allocation
// figures are the first level's.
void AutoplayLevel(benchmark::State& state, int mode, int level, int nextLevels = 0) {
  RegisterGameClasses();
  DebugLog().SetEchoToStderr(false);
  namespace fs = std::filesystem;
  double gameSeconds = 0, wallSeconds = 0;
  int kills = 0, runs = 0, levels = 0;
  double launchSeconds = 0, launchGameSeconds = 0;
  AllocFigures allocs;
  for (auto _ : state) {
    const fs::path dir = fs::temp_directory_path() / ("outpost-bench-autoplay-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    EngineConfig cfg;
    cfg.headless = true;
    cfg.seed = 7;
    cfg.dataDir = dir.string();
    // As the game keeps it: navigation meshes in a cache that outlives the save folder (the
    // first run of the process builds it).
    cfg.cacheDir = (fs::temp_directory_path() / "outpost-bench-cache").string();
    cfg.clockStart = DeviceClock::Parse("2026-01-01T12:00:00");
    Engine engine(cfg);
    InstallPlatformModules(engine);
    LevelAllocProbe probe;
    engine.AddSystem(&probe);
    AutoplayOptions o;
    o.mode = mode;
    o.level = level;
    o.maxSeconds = 600;
    o.nextLevels = nextLevels;
    std::ostringstream out, err;
    const auto t0 = std::chrono::steady_clock::now();
    RunAutoplay(engine, o, out, err);
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    gameSeconds += engine.GetTime().time;
    if (probe.levelStart >= 0) {
      launchSeconds += std::chrono::duration<double>(probe.levelWall - t0).count();
      launchGameSeconds += probe.levelStart;
    }
    std::istringstream lines(out.str());
    double levelSeconds = 0;
    for (std::string line; std::getline(lines, line);) {
      if (const auto k = line.rfind("\"kills\":"); k != std::string::npos) kills += std::stoi(line.substr(k + 8));
      if (const auto k = line.rfind("\"seconds\":"); k != std::string::npos && levels++ == 0)
        levelSeconds = std::stod(line.substr(k + 10));
    }
    engine.RemoveSystem(&probe);
    PrintAllocSites(mode == 4 ? "free mode" : "campaign", 60);
    if (probe.levelStart >= 0)
      allocs = FrameAllocFigures(probe.frames, probe.levelStart + kFightStartSeconds, probe.levelStart + levelSeconds);
    ++runs;
    fs::remove_all(dir);
  }
  state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  state.counters["game_s"] = runs ? gameSeconds / runs : 0;
  state.counters["kills"] = runs ? static_cast<double>(kills) / runs : 0;
  state.counters["levels"] = runs ? static_cast<double>(levels) / runs : 0;
  // Wall seconds from the launch (the consent screen's first frame still to come) to the end
  // of the level's first frame.
  state.counters["launch_to_level_s"] = runs ? launchSeconds / runs : 0;
  // The game time that took: the consent screen, the menu's choices and the level's loading.
  state.counters["launch_game_s"] = runs ? launchGameSeconds / runs : 0;
  state.counters["allocs_per_frame"] = allocs.mean;
  state.counters["allocs_median"] = allocs.median;
  state.counters["allocs_max"] = allocs.max;
  DebugLog().SetEchoToStderr(true);
}

void BM_AutoplayCampaignLevel1(benchmark::State& state) { AutoplayLevel(state, 0, 1); }
void BM_AutoplayFreeMode(benchmark::State& state) { AutoplayLevel(state, 4, 1); }
// Twenty campaign levels in a row, from level 1 (fewer when one is lost).
void BM_AutoplayCampaign20Levels(benchmark::State& state) { AutoplayLevel(state, 0, 1, 19); }
BENCHMARK(BM_AutoplayCampaignLevel1)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_AutoplayCampaign20Levels)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_AutoplayFreeMode)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace outpost
