// Physics costs:
//   BM_RaycastEnvironment: closest-hit rays of up to 100 m through a generated full-size
//     environment (200 m across, about 240 static objects) and 50 kinematic capsules;
//     items_per_second is rays per second.
//   BM_SphereCastEnvironment: the crosshair's kind of query, a 0.3 m sphere swept 50 m.
//   BM_OverlapSphereEnvironment: an explosion's kind of query, a 5 m sphere.
//   BM_PhysicsStep/100: one 0.02 s step with 100 crates thrown about, never at rest.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "tests/platform/nav/NavFixture.h"

namespace outpost {
namespace {

struct Scene {
  PhysicsWorld world;
  Scene() {
    test::Environment().AddTo(world);
    uint32_t seed = 3;
    for (int i = 0; i < 50; ++i) {
      ColliderDesc d;
      d.shape = ShapeDesc::Capsule(0.4f, 1.8f);
      d.kind = BodyKind::Kinematic;
      d.position = {Coord(seed), 0.9f, Coord(seed)};
      world.Create(d);
    }
  }
  static float Coord(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return -95.0f + 190.0f * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  }
};

// Rays from head height in evenly spread directions, tilted a little up and down.
std::vector<std::pair<Vec3, Vec3>> Rays() {
  std::vector<std::pair<Vec3, Vec3>> rays;
  uint32_t seed = 11;
  for (int i = 0; i < 1024; ++i) {
    Vec3 from{Scene::Coord(seed), 1.6f, Scene::Coord(seed)};
    float a = static_cast<float>(i) * 2.39996f;
    rays.push_back({from, Normalized(Vec3{std::cos(a), 0.2f * std::sin(3.0f * a), std::sin(a)})});
  }
  return rays;
}

void BM_RaycastEnvironment(benchmark::State& state) {
  Scene scene;
  auto rays = Rays();
  size_t i = 0, hits = 0;
  PhysicsHit hit;
  for (auto _ : state) {
    auto& [from, dir] = rays[i++ & 1023];
    hits += scene.world.RayCast(from, dir, 100, hit);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  state.counters["hit_fraction"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastEnvironment);

void BM_SphereCastEnvironment(benchmark::State& state) {
  Scene scene;
  auto rays = Rays();
  size_t i = 0;
  PhysicsHit hit;
  for (auto _ : state) {
    auto& [from, dir] = rays[i++ & 1023];
    benchmark::DoNotOptimize(scene.world.SphereCast(from, 0.3f, dir, 50, hit));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_SphereCastEnvironment);

void BM_OverlapSphereEnvironment(benchmark::State& state) {
  Scene scene;
  auto rays = Rays();
  size_t i = 0;
  std::vector<ColliderId> found;
  for (auto _ : state) {
    scene.world.OverlapSphere(rays[i++ & 1023].first, 5, found);
    benchmark::DoNotOptimize(found.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_OverlapSphereEnvironment);

void BM_PhysicsStep(benchmark::State& state) {
  PhysicsWorld world;
  test::Environment().AddTo(world);
  std::vector<ColliderId> crates;
  for (int i = 0; i < state.range(0); ++i) {
    ColliderDesc d;
    d.shape = ShapeDesc::Box({0.5f, 0.5f, 0.5f});
    d.kind = BodyKind::Dynamic;
    d.restitution = 0.3f;
    d.position = {static_cast<float>(i % 10) * 1.1f - 5, 2.0f + static_cast<float>(i / 10) * 1.2f, 0};
    crates.push_back(world.Create(d));
  }
  // Every 0.5 s each crate is thrown up and sideways again, so the pile never settles: the
  // figure is the cost of bodies in motion, colliding with the floor and with each other.
  uint32_t seed = 5;
  auto throwAll = [&] {
    for (ColliderId id : crates) {
      float a = 6.2831853f * static_cast<float>((seed = seed * 1664525u + 1013904223u) >> 8) / 16777216.0f;
      world.WakeUp(id);
      world.SetLinearVelocity(id, {2.5f * std::cos(a), 5.0f, 2.5f * std::sin(a)});
    }
  };
  int step = 0;
  size_t awake = 0, samples = 0;
  for (auto _ : state) {
    if (step++ % 25 == 0) throwAll();
    world.Step(0.02f);
    if (step % 25 == 12)
      for (ColliderId id : crates) {
        awake += !world.IsSleeping(id);
        ++samples;
      }
  }
  // Crates awake half-way between throws, as a fraction: 1 when all of them move.
  state.counters["awake_fraction"] = samples > 0 ? static_cast<double>(awake) / static_cast<double>(samples) : 0;
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace outpost
