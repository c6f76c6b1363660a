#include <unistd.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "tests/fuzz/FuzzTargets.h"

namespace outpost::fuzz {

void Quiet() { DebugLog().SetEchoToStderr(false); }

const std::string& ScratchDir() {
  // One folder a process; the temporary folder is cleared by the system, and a fuzz run
  // leaves only a few small files in it.
  static const std::string dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "outpost-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return std::filesystem::temp_directory_path().string();
    return pattern;
  }();
  return dir;
}

}  // namespace outpost::fuzz
