#pragma once
// The game binary's command line. docs/console.md lists every option.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DeviceClock.h"

namespace outpost {

struct CommandLine {
  bool headless = false;                 // no window, no audio device, fixed frame time
  std::string script;                    // commands file; empty or "-": standard input
  double dt = 1.0 / 60.0;                // seconds of one headless frame
  uint64_t seed = 1;                     // the random generator's seed
  std::optional<LocalSeconds> clock;     // the device clock's start; fixed default when headless
  std::string dataDir;                   // save folder; empty: the per-user default
  std::string scene;                     // start scene; empty: build index 0
  std::string logFile;                   // the debug log also goes here
  std::string contentDir;                // scene data folder; empty: the built-in one
  bool help = false;
  bool version = false;                  // --version: print the version and the build's commit
  // --autoplay[=idle]: the game plays itself from the consent screen (game/autoplay/).
  std::string autoplay;                  // "", "fight" or "idle"
  int mode = 0, env = 1, level = 1, tdm = 0;
  double maxSeconds = 900;               // game seconds a level may last without a result
  int nextLevels = 0;                    // won levels go on with the next-level button
  bool skipIntros = false;               // --skip-intros: a staged intro is skipped after a second
  std::string replay;                    // --replay FILE: play a recorded level (headless or in the window)
  std::string record;                    // --record FILE: also write each level's replay here
};

// The headless device clock's start when --clock is not given: fixed, so runs repeat.
inline constexpr const char* kDefaultHeadlessClock = "2026-01-01T12:00:00";

// Returns false and says why in `error` for an unknown option or a bad value.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);
std::string Usage();
// $XDG_DATA_HOME/outpost-strike, else ~/.local/share/outpost-strike; empty when neither is known.
std::string DefaultDataDir();
// $XDG_CACHE_HOME/outpost-strike, else ~/.cache/outpost-strike; empty when neither is known.
std::string DefaultCacheDir();

}  // namespace outpost
