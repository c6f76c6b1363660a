// A save file of any bytes, opened as the game opens its save: checked, set aside and
// restored, or read; then a value is changed, committed and checkpointed, and the folder is
// opened once more, which must hold what was written.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "tests/fuzz/FuzzTargets.h"

namespace outpost::fuzz {

void StoreInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(ScratchDir()) / "save";
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  {
    std::ofstream out(folder / "save.db", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  bool kept = false;
  {
    auto store = SettingsStore::Open(folder.string());
    store->GetInt("currentCash");
    store->GetString("Name");
    store->AddInt("TotalKill", 1, 0, 1000000000, "fuzz");
    store->SetInt("fuzzWritten", 7);
    store->Commit();
    store->Checkpoint();
    kept = !store->Path().empty() && !store->ReadOnly() && store->SavingProblem().empty();
  }
  if (kept) {
    // Whatever the file was, a store that said it saves has saved.
    auto again = SettingsStore::Open(folder.string());
    if (again->GetInt("fuzzWritten") != 7) std::abort();
  }
  DebugLog().Forget();
}

}  // namespace outpost::fuzz
