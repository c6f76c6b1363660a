// Navigation costs:
//   BM_NavMeshBuild/0 and /1: building the navigation mesh of the sandbox scene and of a
//     generated full-size environment (200 m across, about 240 objects), no cache.
//   BM_NavMeshFromCache/0 and /1: the same meshes read back from the cache folder (what a
//     second load of the scene costs).
//   BM_CrowdUpdate/20 and /200: one 0.02 s crowd step with that many agents walking between
//     random points of the environment; s_per_agent is the step's cost divided by the agents.
#include <benchmark/benchmark.h>

#include <fstream>
#include <vector>

#include "platform/core/Log.h"
#include "platform/nav/NavCrowd.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMesh.h"
#include "tests/platform/nav/NavFixture.h"

namespace outpost {
namespace {

TriangleMesh SandboxTriangles() {
  std::ifstream in(DefaultContentDir() + "/scenes/Sandbox.json");
  nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  LevelGeometry level;
  std::vector<std::string> errors;
  if (scene.is_discarded() || !LevelGeometry::Parse(scene["geometry"], "Sandbox.json", level, errors)) return {};
  return level.NavigationTriangles();
}

TriangleMesh Triangles(int which) { return which == 0 ? SandboxTriangles() : test::Environment().NavigationTriangles(); }

void BM_NavMeshBuild(benchmark::State& state) {
  TriangleMesh tris = Triangles(static_cast<int>(state.range(0)));
  std::string error;
  int polygons = 0;
  for (auto _ : state) {
    NavMesh mesh;
    if (!mesh.Build(tris, {}, "", error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    polygons = mesh.PolygonCount();
  }
  state.counters["triangles"] = static_cast<double>(tris.TriangleCount());
  state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavMeshBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_NavMeshFromCache(benchmark::State& state) {
  TriangleMesh tris = Triangles(static_cast<int>(state.range(0)));
  test::TempDir dir("bench-navcache-" + std::to_string(state.range(0)));
  std::string error;
  {
    NavMesh first;
    if (!first.Build(tris, {}, dir.Path(), error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  for (auto _ : state) {
    NavMesh mesh;
    mesh.Build(tris, {}, dir.Path(), error);
    if (!mesh.LoadedFromCache()) {
      state.SkipWithError("the cache was not used");
      return;
    }
  }
}
BENCHMARK(BM_NavMeshFromCache)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CrowdUpdate(benchmark::State& state) {
  static NavMesh* mesh = [] {
    auto* m = new NavMesh;
    std::string error;
    m->Build(test::Environment().NavigationTriangles(), {}, "", error);
    return m;
  }();
  const int agents = static_cast<int>(state.range(0));
  NavCrowd crowd(*mesh, 512);
  uint32_t seed = 7;
  auto random = [&] {
    seed = seed * 1664525u + 1013904223u;
    return -90.0f + 180.0f * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  std::vector<NavAgentId> ids;
  while (static_cast<int>(ids.size()) < agents) {
    NavAgentId id = crowd.Add({random(), 0, random()}, {});
    if (id && crowd.SetDestination(id, {random(), 0, random()})) ids.push_back(id);
  }
  // Walk for a while first, so the figure is of a crowd on the move, not of its start.
  for (int i = 0; i < 50; ++i) crowd.Update(0.02f);
  for (auto _ : state) {
    crowd.Update(0.02f);
    state.PauseTiming();
    for (NavAgentId id : ids)
      if (crowd.HasArrived(id)) crowd.SetDestination(id, {random(), 0, random()});
    state.ResumeTiming();
  }
  state.counters["s_per_agent"] = benchmark::Counter(static_cast<double>(agents),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrowdUpdate)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace outpost
