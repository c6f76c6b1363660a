// A team match in "Env_1" with n soldiers a side (the player one of his side's, played by the
// autopilot), headless at 60 frames a second: the CPU time of 60 s of game time from the
// moment the sides are out, per game-second on one core ("cpu_ms_per_game_s"), the process's
// peak memory ("peak_rss_mb"), the deaths in those 60 s and the heap allocations per frame.
// The scene is the shipped one with the side size raised, spawn points added round the
// shipped ones and a target and a length the minute cannot reach.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "bench/HeapCount.h"
#include "game/GameClasses.h"
#include "game/core/TeamCounters.h"
#include "game/core/UserStatsHolder.h"
#include "game/enemies/EnemySpawnerTDM.h"
#include "platform/PlatformModules.h"
#include "platform/core/Codec.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/fps/Autopilot.h"
#include "platform/fps/FpsPlayer.h"

namespace outpost {
namespace {

namespace fs = std::filesystem;

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double PeakRssMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

Json ReadJson(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return Json::parse(s.str());
}

// A content folder whose Env_1 fields n soldiers a side: every spawn point of a side gets
// neighbours 1.5 m apart along the road until there are enough, and the name lists repeat.
fs::path ContentWithSides(int n) {
  const fs::path content = DefaultContentDir();
  const fs::path dir = fs::temp_directory_path() / ("outpost-bench-team-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  for (const char* sub : {"prefabs", "levels", "images"}) fs::create_directory_symlink(content / sub, dir / sub);
  fs::copy_file(content / "scenes" / "build.json", dir / "scenes" / "build.json");
  Json scene = ReadJson(content / "scenes" / "Env_1.json");
  Json* team = nullptr;
  for (Json& o : scene["objects"])
    if (o["name"] == "TeamSet") team = &o;
  Json* spawner = nullptr;
  for (Json& child : (*team)["children"]) {
    const std::string name = child["name"];
    if (name == "TeamMatch") spawner = &child["components"][0];
    if (name != "EnemyPoints" && name != "CompanionPoints") continue;
    Json& points = child["children"];
    const Json originals = points;
    const std::string stem = name == "EnemyPoints" ? "EnemyPoint_" : "CompanionPoint_";
    for (int k = 1; static_cast<int>(points.size()) < n; ++k)
      for (const Json& p : originals) {
        if (static_cast<int>(points.size()) >= n) break;
        Json extra = p;
        extra["name"] = stem + std::to_string(points.size());
        extra["position"][0] = p["position"][0].get<double>() + 1.5 * ((k + 1) / 2) * (k % 2 ? 1 : -1);
        points.push_back(extra);
      }
  }
  Json& s = *spawner;
  s["numberOfEnemiesToSpawn"] = n;
  s["Target"] = 100000;
  s["totalTime"] = 600;
  for (const char* list : {"enemySpawnPoints", "playerSpawnPoints"}) {
    const std::string stem = std::string(list) == "enemySpawnPoints" ? "TeamSet/EnemyPoints/EnemyPoint_"
                                                                      : "TeamSet/CompanionPoints/CompanionPoint_";
    s[list] = Json::array();
    for (int i = 0; i < n; ++i) s[list].push_back(stem + std::to_string(i));
  }
  for (const char* list : {"enemiesName", "playerName"}) {
    const Json names = s[list];
    while (static_cast<int>(s[list].size()) < n) s[list].push_back(names[s[list].size() % names.size()]);
  }
  std::ofstream(dir / "scenes" / "Env_1.json") << scene.dump();
  return dir;
}

// The measured frames, apart so that a profiler can count them alone
// (valgrind --tool=callgrind --toggle-collect='*MeasuredFrames*').
[[gnu::noinline]] void MeasuredFrames(Engine& engine, int frames) {
  for (int i = 0; i < frames; ++i) engine.RunFrame(1.0 / 60);
}

// `autopilot`: the player is played by the autopilot (whose looks for cover and lines of fire
// are a test tool's cost, not the game's); else the player stands where the match put him.
void TeamMatch(benchmark::State& state, bool autopilot) {
  RegisterGameClasses();
  DebugLog().SetEchoToStderr(false);
  const int n = static_cast<int>(state.range(0));
  const fs::path content = ContentWithSides(n);
  const fs::path data = content / "save";
  double cpu = 0, deaths = 0, allocsPerFrame = 0, soldiers = 0;
  for (auto _ : state) {
    fs::remove_all(data);
    EngineConfig cfg;
    cfg.headless = true;
    cfg.seed = 7;
    cfg.contentDir = content.string();
    cfg.dataDir = data.string();
    Engine engine(cfg);
    InstallPlatformModules(engine);
    // The selection as the menu leaves it: team battle, a rookie match.
    Entity* holder = engine.Objects().CreateEntity("MenuHolder");
    holder->SetTag("MainDataHolder");
    auto* selection = holder->AddComponent<UserStatsHolder>();
    selection->modeID = 1;
    selection->selectedEnvID = 1;
    selection->selectedLevelID = 1;
    if (!engine.Scenes().LoadSceneNow("Env_1")) {
      state.SkipWithError(("Env_1 does not load: " + engine.Scenes().LastLoadError()).c_str());
      return;
    }
    if (auto* player = engine.Objects().FindComponent<FpsPlayer>(); player && autopilot)
      player->GetEntity()->AddComponent<Autopilot>();
    const EnemySpawnerTDM* match = nullptr;
    for (int i = 0; i < 60 * 60 && !(match && match->Spawned()); ++i) {
      engine.RunFrame(1.0 / 60);
      match = EnemySpawnerTDM::enemySpawnerTDM.Get(engine);
    }
    if (!match || !match->Spawned()) {
      state.SkipWithError("the sides never came out");
      return;
    }
    const TeamCounters& score = engine.Get<TeamCounters>();
    const int before = score.playerPoints + score.enemyPoints;
    const uint64_t allocs = HeapAllocations();
    const double t0 = ThreadCpuSeconds();
    constexpr int kFrames = 60 * 60;
    MeasuredFrames(engine, kFrames);
    cpu += ThreadCpuSeconds() - t0;
    allocsPerFrame += static_cast<double>(HeapAllocations() - allocs) / kFrames;
    deaths += score.playerPoints + score.enemyPoints - before;
    soldiers += static_cast<double>(match->enemyList.size() + match->playerList.size());
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["cpu_ms_per_game_s"] = cpu / runs / 60.0 * 1000.0;
  state.counters["peak_rss_mb"] = PeakRssMegabytes();
  state.counters["deaths_per_min"] = deaths / runs;
  state.counters["soldiers_alive"] = soldiers / runs;
  state.counters["allocs_per_frame"] = allocsPerFrame / runs;
  fs::remove_all(content);
  DebugLog().SetEchoToStderr(true);
}
void BM_TeamMatch(benchmark::State& state) { TeamMatch(state, false); }
void BM_TeamMatchAutopilot(benchmark::State& state) { TeamMatch(state, true); }
BENCHMARK(BM_TeamMatch)->Arg(10)->Arg(50)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_TeamMatchAutopilot)->Arg(10)->Arg(50)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace outpost
