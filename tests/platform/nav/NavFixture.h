#pragma once
// A small test yard for navigation tests: a 30 m floor, a 12 m wall across the middle
// (x = 0, z from -6 to 6) and a 3 m high platform nobody can climb onto.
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
