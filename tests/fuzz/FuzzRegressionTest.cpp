// The fuzz targets in the ordinary test builds (and so under the sanitizers of the asan
// preset): every input kept under tests/fuzz/regressions/<target>/ (what a fuzzer or a
// player's device once crashed or hung the game with) and the project's own files that seed
// each target go through it, and each must come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMesh.h"
#include "tests/fuzz/FuzzTargets.h"

namespace outpost::fuzz {
namespace {

namespace fs = std::filesystem;

struct TargetCase {
  const char* name;   // the folder under tests/fuzz/regressions/
  Target run;
  // Folders of the project's files that seed it, from the tree's root, besides the seeds
  // kept under tests/fuzz/corpus/<target>/.
  std::vector<std::string> seeds;
};

std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().filename().string().front() != '.') files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FuzzRegressions, EveryKeptInputAndSeedComesBack) {
  const fs::path root = fs::path(DefaultContentDir()).parent_path();
  const TargetCase targets[] = {
      {"scene", SceneLoaderInput, {"tests/data/scenes"}},
      {"console", ConsoleScriptInput, {"tests/data/scripts"}},
      {"geometry", LevelGeometryInput, {"content/scenes", "tests/data/scenes"}},
      {"navcache", NavCacheInput, {}},
      {"navpoly", NavPolyInput, {}},
      {"store", StoreInput, {}},
      {"notifications", NotificationsInput, {}},
      {"touchlayout", TouchLayoutInput, {}},
      {"replay", ReplayInput, {}},
  };
  DebugLog().SetEchoToStderr(false);
  for (const TargetCase& t : targets) {
    std::vector<fs::path> inputs = FilesIn(root / "tests/fuzz/regressions" / t.name);
    EXPECT_FALSE(inputs.empty()) << t.name << ": no kept inputs";
    for (fs::path& f : FilesIn(root / "tests/fuzz/corpus" / t.name)) inputs.push_back(std::move(f));
    for (const std::string& seeds : t.seeds)
      for (fs::path& f : FilesIn(root / seeds)) inputs.push_back(std::move(f));
    for (const fs::path& input : inputs) {
      SCOPED_TRACE(input.string());
      const std::string bytes = Bytes(input);
      t.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
  }
  DebugLog().SetEchoToStderr(true);
}

// The navigation cache is seeded with the files the game writes for its own levels: each
// is a file the cache takes as it is.
TEST(FuzzRegressions, TheNavigationCacheSeedsAreTheLevelsOwnFiles) {
  DebugLog().SetEchoToStderr(false);
  const fs::path dir = fs::path(ScratchDir()) / "seeds";
  std::string error;
  ASSERT_TRUE(MakeNavCacheSeeds(dir.string(), error)) << error;
  const std::vector<fs::path> seeds = FilesIn(dir);
  EXPECT_GE(seeds.size(), 1u);
  for (const fs::path& seed : seeds) {
    const std::string bytes = Bytes(seed);
    uint64_t key = 0;
    ASSERT_GT(bytes.size(), 24u);
    std::memcpy(&key, bytes.data() + 16, sizeof key);
    NavMesh mesh;
    std::string why;
    EXPECT_TRUE(mesh.LoadCached(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), key, why))
        << seed << ": " << why;
    NavCacheInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  DebugLog().SetEchoToStderr(true);
}

}  // namespace
}  // namespace outpost::fuzz
