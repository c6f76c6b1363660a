#pragma once
// A replay: one level as it was played, kept as the moment it began (the save, the random
// generator, time, the selection) and the input fed to it frame by frame (the engine's input
// tape), not as pictures. Played back from that moment with the same input, a level comes to
// the same kills and the same result, headless or in the window.
//
// The file is one JSON document (docs/save-format.md, "Replays"). It names the build that
// recorded it (version and commit) and a digest of the game data, and ends in a digest of
// everything else in it: a changed or cut file is refused, and so is a replay from another
// build or other data, since the same input may play differently there.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Codec.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/InputTape.h"
#include "platform/store/SettingsStore.h"

namespace outpost {

class Engine;

// The build a replay is played with (set by the program: engine.Get<ReplayBuild>()).
struct ReplayBuild {
  std::string version = "dev";
  std::string commit = "unknown";
  std::string content;  // digest of the game data; empty: worked out from the content folder
};

// The game data's digest: the scenes, prefabs, level tables and animation machines under
// `contentDir` (pictures, textures and sounds do not change how a level plays).
std::string ContentDigest(const std::string& contentDir);
// The build this engine records and plays with, its content digest worked out once.
const ReplayBuild& BuildOf(Engine& engine);
// Starts working out the content digest on a worker thread (a program that will record
// replays does as it starts), so that the first level's replay takes it ready instead of
// reading the ~6 MB of game data as the level begins. BuildOf waits for it.
void StartContentDigest(Engine& engine);

// The moment a level began.
struct ReplayStart {
  Time time;
  double backlog = 0;  // physics time not yet stepped
  Random::State random;
  int64_t clock = 0;   // the device clock, seconds
  std::vector<SettingsStore::Entry> store;
  // The persistent objects' plain fields (the session selection): object place, class, fields.
  struct Fields {
    std::string place, cls;
    Json fields;
  };
  std::vector<Fields> persistent;
  int menuLastID = 0, menuLastEnvID = 0;  // MainMenuMemory
  int playerPoints = 0, enemyPoints = 0;  // TeamCounters
};

struct Replay {
  static constexpr int kFormat = 1;
  ReplayBuild build;
  std::string scene;                      // the level scene, "Env_1".."Env_4"
  int mode = 0, env = 1, level = 1, tdm = 0;  // the selection
  std::string recorded;                   // the device clock when it began, "2026-01-01 12:00:00"
  Json options = Json::object();          // the autoplay's own settings when it recorded ("dt", "max_seconds")
  ReplayStart start;
  std::vector<double> frameSeconds;
  std::vector<TapeEvent> events;
  std::vector<TapeCheck> checks;
  // What the level came to, for the list of replays ("complete", "failed", ...; kills).
  std::string result;
  int kills = 0;
};

// Writes `r` to `path` (through a temporary file renamed into place). Returns the error, or
// nothing.
std::optional<std::string> WriteReplay(const Replay& r, const std::string& path);
// Reads `path`; false and why in `error` for a file that cannot be read, is not a replay, was
// changed or cut, or is of an unknown format.
bool ReadReplay(const std::string& path, Replay& out, std::string& error);
// The same for a file's text; `name` names it in the error.
bool ParseReplay(const std::string& text, const std::string& name, Replay& out, std::string& error);
// Why `r` cannot be played with `here`, or nothing.
std::optional<std::string> BuildMismatch(const Replay& r, const ReplayBuild& here);

}  // namespace outpost
