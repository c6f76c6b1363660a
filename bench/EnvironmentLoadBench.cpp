// How long a level of each environment takes to open, headless: the scene "Env_N" loaded and
// its first frame run, its navigation mesh read from the cache an earlier load of the same
// place wrote (the first load, which builds and writes it, runs before the timing). Counters:
// "load_ms" (wall-clock milliseconds a load), "nav_ms" (of which the navigation mesh),
// "nav_from_cache" (1 when the timed loads read the cache), "build_ms" (the first, building load).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "game/GameClasses.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/nav/NavigationSystem.h"

namespace outpost {
namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_EnvironmentLoad(benchmark::State& state) {
  RegisterGameClasses();
  DebugLog().SetEchoToStderr(false);
  namespace fs = std::filesystem;
  const std::string scene = "Env_" + std::to_string(state.range(0));
  const fs::path dir = fs::temp_directory_path() / ("outpost-bench-envload-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  EngineConfig cfg;
  cfg.headless = true;
  cfg.seed = 7;
  cfg.dataDir = dir.string();
  Engine engine(cfg);
  InstallPlatformModules(engine);
  NavigationSystem* nav = engine.Find<NavigationSystem>();
  auto load = [&] {
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = engine.Scenes().LoadSceneNow(scene);
    engine.RunFrame(kFrame);
    return ok ? std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() : -1.0;
  };
  const double buildMs = load();
  if (buildMs < 0 || !nav) {
    state.SkipWithError((scene + " does not load: " + engine.Scenes().LastLoadError()).c_str());
    return;
  }
  double total = 0, navMs = 0;
  bool fromCache = true;
  for (auto _ : state) {
    total += load();
    navMs += nav->MeshMilliseconds();
    fromCache = fromCache && nav->MeshFromCache();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["load_ms"] = total / n;
  state.counters["nav_ms"] = navMs / n;
  state.counters["nav_from_cache"] = fromCache ? 1 : 0;
  state.counters["build_ms"] = buildMs;
  fs::remove_all(dir);
}
BENCHMARK(BM_EnvironmentLoad)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace outpost
