#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/Log.h"
#include "tests/fuzz/FuzzTargets.h"

namespace outpost::fuzz {

void Quiet() { DebugLog().SetEchoToStderr(false); }

namespace {

std::string& ScratchPath() {
  static std::string dir;
  return dir;
}

void RemoveScratch() {
  std::error_code ec;
  std::filesystem::remove_all(ScratchPath(), ec);
}

}  // namespace

const std::string& ScratchDir() {
  // One folder a process, removed when it exits normally (a crash leaves a few small files).
  std::string& dir = ScratchPath();
  if (dir.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "outpost-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data())) {
      dir = pattern;
      std::atexit(RemoveScratch);
    } else {
      dir = std::filesystem::temp_directory_path().string();
    }
  }
  return dir;
}

}  // namespace outpost::fuzz
