// A scene file as the engine loads it: read, built, checked by every system (level geometry,
// its physics and its navigation mesh), then, when it loads, two frames of it run.
#include <filesystem>
#include <fstream>

#include "game/GameClasses.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "tests/fuzz/FuzzTargets.h"

namespace outpost::fuzz {
namespace {

namespace fs = std::filesystem;

// A content folder of its own: the project's own folders and scenes linked in (prefabs and
// scenes that a scene names are found), and the input written as scenes/Fuzzed.json.
const std::string& FuzzContent() {
  static const std::string dir = [] {
    const fs::path real = DefaultContentDir();
    const fs::path mine = fs::path(ScratchDir()) / "content";
    std::error_code ec;
    fs::create_directories(mine / "scenes", ec);
    for (const auto& e : fs::directory_iterator(real, ec))
      if (e.path().filename() != "scenes") fs::create_symlink(e.path(), mine / e.path().filename(), ec);
    for (const auto& e : fs::directory_iterator(real / "scenes", ec))
      fs::create_symlink(e.path(), mine / "scenes" / e.path().filename(), ec);
    return mine.string();
  }();
  return dir;
}

}  // namespace

void SceneLoaderInput(const uint8_t* data, size_t size) {
  RegisterGameClasses();
  const std::string& content = FuzzContent();
  {
    std::ofstream out(content + "/scenes/Fuzzed.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  {
    EngineConfig cfg;
    cfg.seed = 7;
    cfg.contentDir = content;
    Engine engine(cfg);
    InstallPlatformModules(engine);
    if (engine.Scenes().LoadSceneNow("Fuzzed"))
      for (int frame = 0; frame < 2; ++frame) engine.RunFrame(1.0 / 60);
  }
  DebugLog().Forget();
}

}  // namespace outpost::fuzz
