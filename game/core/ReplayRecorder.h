#pragma once
// Records every level as a replay (ReplayFile.h): when a level scene is about to be built,
// the moment is taken down and the engine's input tape starts; when the next scene replaces
// it (or FinishReplay is called) the replay is complete and is kept:
//   - in the save folder's replays/ (docs/save-format.md), the kKept newest, when asked;
//   - at a path of its own (`--record FILE`), when given.
// The same moment is put back by RestoreStart when a replay is played.
#include <functional>
#include <string>
#include <vector>

#include "game/core/ReplayFile.h"

namespace outpost {

class Engine;

struct ReplayKeeping {
  static constexpr int kKept = 10;
  bool keepInSaveFolder = false;  // the window build and the autoplay keep the levels played
  std::string recordTo;           // also write each replay here (a second level: FILE-2, ...)
  Json options = Json::object();  // written into each replay ("dt", "max_seconds" of the autoplay)
};

// The save folder's replays (empty without a save folder).
std::string ReplayFolder(Engine& engine);
// The replays in the folder, newest first (file names).
std::vector<std::string> ListReplays(const std::string& folder);

// Starts recording each level of `engine`. Once per engine, before its first scene loads.
void InstallReplayRecorder(Engine& engine, ReplayKeeping keeping);
// Ends the level being recorded and keeps its replay (with the result NoteReplayResult gave).
// Does nothing when no level is being recorded.
void FinishReplay(Engine& engine);
// What the level being recorded came to, for the list of replays.
void NoteReplayResult(Engine& engine, const std::string& result, int kills);
// The path of the last replay kept (empty when none yet).
std::string LastReplayPath(Engine& engine);

// Who shows a replay to the player (set by the program: engine.Get<ReplayViewer>()): the window
// build opens it in a window of its own, over a save of its own. False and why when it cannot.
struct ReplayViewer {
  std::function<bool(const std::string& path, std::string& why)> watch;
};

// The moment a level scene begins, and putting it back (the replay's player, when the level
// scene is about to be built).
ReplayStart CaptureStart(Engine& engine);
void RestoreStart(Engine& engine, const ReplayStart& start);

}  // namespace outpost
