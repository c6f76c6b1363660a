// A navigation cache file as a level load reads it. The harness seals the input the way the
// cache writes a file (the key it is asked for, the length and the checksum of the rest), so
// the damage reaches the tile's own check and, past it, the navigation library; a tile that
// is taken is searched.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Fnv.h"
#include "platform/core/Log.h"
#include "platform/geometry/LevelGeometry.h"
#include "platform/nav/NavMesh.h"
#include "tests/fuzz/FuzzTargets.h"

namespace outpost::fuzz {
namespace {

// The cache file's own header: magic (8), versions (8), key at 16, data size at 24,
// checksum at 32, polygon count at 36.
constexpr size_t kHeader = 40, kKeyAt = 16, kDataSizeAt = 24, kChecksumAt = 32;

uint32_t Checksum(const uint8_t* data, size_t n) {
  Fnv f;
  f.Bytes(data, n);
  return f.Folded();
}

}  // namespace

void NavCacheInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file(data, data + size);
  constexpr uint64_t kKey = 0x5eed5eed5eed5eedull;
  if (file.size() >= kHeader) {
    const uint64_t dataSize = file.size() - kHeader;
    const uint32_t sum = Checksum(file.data() + kHeader, file.size() - kHeader);
    std::memcpy(file.data() + kKeyAt, &kKey, sizeof kKey);
    std::memcpy(file.data() + kDataSizeAt, &dataSize, sizeof dataSize);
    std::memcpy(file.data() + kChecksumAt, &sum, sizeof sum);
  }
  NavMesh mesh;
  std::string why;
  if (mesh.LoadCached(file.data(), file.size(), kKey, why)) {
    Vec3 near{};
    mesh.NearestPoint({0, 0, 0}, {50, 10, 50}, near);
    std::vector<Vec3> corners;
    bool partial = false;
    mesh.FindPath({-10, 0, -10}, {10, 0, 10}, corners, &partial);
    mesh.FindPath(near, {60, 0, -40}, corners, &partial);
  }
  DebugLog().Forget();
}

bool MakeNavCacheSeeds(const std::string& dir, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(dir, ec);
  const fs::path build = fs::path(ScratchDir()) / "navcache-seeds";
  int made = 0;
  for (const auto& e : fs::directory_iterator(fs::path(DefaultContentDir()) / "scenes", ec)) {
    if (e.path().extension() != ".json") continue;
    std::ifstream in(e.path());
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("geometry")) continue;
    LevelGeometry level;
    std::vector<std::string> errors;
    if (!LevelGeometry::Parse(j["geometry"], e.path().filename().string(), level, errors)) continue;
    const TriangleMesh triangles = level.NavigationTriangles();
    NavMesh mesh;
    fs::remove_all(build, ec);
    if (!mesh.Build(triangles, level.navigation, build.string(), error)) {
      error = e.path().filename().string() + ": " + error;
      return false;
    }
    const std::string cached = NavMesh::CacheFile(build.string(), NavMesh::CacheKey(triangles, level.navigation));
    fs::copy_file(cached, fs::path(dir) / (e.path().stem().string() + ".navmesh"), fs::copy_options::overwrite_existing, ec);
    if (ec) {
      error = cached + ": " + ec.message();
      return false;
    }
    ++made;
  }
  fs::remove_all(build, ec);
  if (made == 0) error = "no level with geometry under " + DefaultContentDir() + "/scenes";
  return made > 0;
}

}  // namespace outpost::fuzz
