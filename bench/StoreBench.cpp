// Settings store costs, to read side by side:
//   BM_StoreGetInt against BM_PlainMapGetInt: a read from the store against the cheapest
//     look-up a component could do itself (a std::unordered_map<std::string, int>).
//   BM_StoreFrameCommit100Writes: one frame's commit of 100 changed ints to a real file.
//   BM_StoreFrameCommitNothing: the end-of-frame commit when nothing changed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/store/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 200;  // about the size of a game's save

std::vector<std::string> MakeKeys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys; ++i) keys.push_back("settingKey_" + std::to_string(i));
  return keys;
}

// A temporary folder on the real file system, removed when the benchmark ends.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "outpost-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

void BM_StoreGetInt(benchmark::State& state) {
  const auto keys = MakeKeys();
  outpost::SettingsStore store;
  for (int i = 0; i < kKeys; ++i) store.SetInt(keys[i], i);
  store.Commit();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetInt(keys[i]));
    i = (i + 1) % keys.size();
  }
}
BENCHMARK(BM_StoreGetInt);

void BM_PlainMapGetInt(benchmark::State& state) {
  const auto keys = MakeKeys();
  std::unordered_map<std::string, int> map;
  for (int i = 0; i < kKeys; ++i) map[keys[i]] = i;
  size_t i = 0;
  for (auto _ : state) {
    const auto it = map.find(keys[i]);
    benchmark::DoNotOptimize(it == map.end() ? 0 : it->second);
    i = (i + 1) % keys.size();
  }
}
BENCHMARK(BM_PlainMapGetInt);

void BM_StoreFrameCommit100Writes(benchmark::State& state) {
  TempFolder folder;
  const auto keys = MakeKeys();
  auto store = outpost::SettingsStore::Open(folder.Path());
  if (store->Path().empty()) {
    state.SkipWithError(store->RecoveryMessage().c_str());
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    ++frame;  // new values every frame, or the store would skip them as unchanged
    for (int i = 0; i < 100; ++i) store->SetInt(keys[i], frame + i);
    store->Commit();
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_StoreFrameCommit100Writes)->Unit(benchmark::kMicrosecond);

void BM_StoreFrameCommitNothing(benchmark::State& state) {
  TempFolder folder;
  auto store = outpost::SettingsStore::Open(folder.Path());
  store->SetInt("settingKey_0", 1);
  store->Commit();
  for (auto _ : state) store->Commit();
}
BENCHMARK(BM_StoreFrameCommitNothing);

}  // namespace
