#pragma once
// Level geometry for navigation tests and benchmarks. Yard(): a 30 m floor, a 12 m wall across
// the middle (x = 0, z from -6 to 6) and a 3 m high platform nobody can climb onto.
// Environment(): a generated level the size of a full environment (200 m across: buildings,
// ramps onto platforms, scattered crates), the same every time.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/geometry/LevelGeometry.h"
#include "platform/nav/NavMesh.h"

namespace outpost::test {

inline GeometryObject YardBox(const char* name, Vec3 centre, Vec3 size) {
  GeometryObject g;
  g.name = name;
  g.position = centre;
  g.size = size;
  g.surface = "Concrete";
  return g;
}

inline LevelGeometry Yard() {
  LevelGeometry level;
  level.objects.push_back(YardBox("Floor", {0, -0.5f, 0}, {30, 1, 30}));
  level.objects.push_back(YardBox("Wall", {0, 1, 0}, {1, 2, 12}));
  level.objects.push_back(YardBox("Platform", {10, 1.5f, 10}, {4, 3, 4}));
  return level;
}

inline LevelGeometry Environment() {
  LevelGeometry level;
  uint32_t seed = 12345;
  auto next = [&](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  auto add = [&](std::string name, GeometryKind kind, Vec3 centre, Vec3 size, float yaw) {
    GeometryObject g = YardBox("", centre, size);
    g.name = std::move(name);
    g.kind = kind;
    g.rotation = Quat::Euler(0, yaw, 0);
    level.objects.push_back(std::move(g));
  };
  add("Floor", GeometryKind::Box, {0, -0.5f, 0}, {200, 1, 200}, 0);
  for (int side = 0; side < 4; ++side) {
    float along = side < 2 ? 0 : (side == 2 ? 100.5f : -100.5f);
    float across = side < 2 ? (side == 0 ? 100.5f : -100.5f) : 0;
    add("Wall_" + std::to_string(side), GeometryKind::Box, {along, 2, across}, side < 2 ? Vec3{202, 4, 1} : Vec3{1, 4, 200}, 0);
  }
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) {
      Vec3 c{-77 + 22.0f * static_cast<float>(i) + next(-3, 3), 0, -77 + 22.0f * static_cast<float>(j) + next(-3, 3)};
      float h = next(4, 10);
      add("Building_" + std::to_string(i) + "_" + std::to_string(j), GeometryKind::Box, {c.x, h / 2, c.z},
          {next(6, 12), h, next(6, 12)}, next(0, 30));
    }
  for (int i = 0; i < 10; ++i) {
    Vec3 c{next(-90, 90), 0, next(-90, 90)};
    float yaw = next(0, 360);
    Quat q = Quat::Euler(0, yaw, 0);
    add("Ramp_" + std::to_string(i), GeometryKind::Ramp, c + Vec3{0, 1, 0}, {3, 2, 8}, yaw);
    add("Platform_" + std::to_string(i), GeometryKind::Box, c + q * Vec3{0, 1, 7}, {5, 2, 6}, yaw);
  }
  for (int i = 0; i < 150; ++i)
    add("Crate_" + std::to_string(i), GeometryKind::Box, {next(-95, 95), 0.5f, next(-95, 95)}, {1, 1, 1}, next(0, 90));
  return level;
}

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  explicit TempDir(const std::string& name)
      : path_((std::filesystem::temp_directory_path() / ("outpost-" + name + "-" + std::to_string(::getpid()))).string()) {
    std::filesystem::remove_all(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace outpost::test
