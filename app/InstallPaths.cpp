#include "app/InstallPaths.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/core/Engine.h"

namespace outpost {

std::string InstalledContentDir(const std::string& binaryPath) {
  namespace fs = std::filesystem;
  return (fs::path(binaryPath).parent_path() / OUTPOST_CONTENT_FROM_BIN).lexically_normal().string();
}

std::string FindContentDir() {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The binary's own path, links resolved (a link in /usr/games to the real binary still finds
  // the content beside the real one).
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    std::string installed = InstalledContentDir(self.string());
    if (fs::exists(fs::path(installed) / "scenes" / "build.json", ec)) return installed;
  }
  return DefaultContentDir();
}

}  // namespace outpost
