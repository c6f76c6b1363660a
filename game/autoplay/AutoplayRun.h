#pragma once
// A whole game played without a person, for soak runs and acceptance checks: the run starts
// at the consent screen as a player's first launch does, makes the main menu's own choices
// for a mode, an environment and a level (or a match type), and lets the autopilot play the
// level to its result screen, answering the end-of-level panels on the way as a player
// would (collect the reward, take the free gun, rate, acknowledge the note). One JSON line
// per level played is written to the output; the last line is the last level.
//
// Nothing here reaches into game rules: it presses the widgets a player would press, bound
// to the operations the scenes configure, and reads labels, counters and stored values.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/core/Codec.h"

namespace outpost {

class Engine;
struct Replay;

struct AutoplayOptions {
  int mode = 0;             // the menu's game mode 0..4
  int env = 1;              // environment 1..4
  int level = 1;            // level number in the level list (modes 0 and 2)
  int tdm = 0;              // match type on the battle-mode panel (modes 1, 3, 4)
  bool idle = false;        // the player stands still (no autopilot)
  double maxSeconds = 900;  // game seconds before a level without a result is a "timeout"
  int nextLevels = 0;       // won levels go on with the next-level button this many times
  bool skipIntros = false;  // a staged intro is skipped after a second (else watched to its end)
};

// Plays as the options say on `engine`, whose start scene has not been loaded yet. Writes
// the JSON lines to `out` and the reason of a failure to `err`. Returns 0 when every level
// came to a result (or a timeout), 2 when the menu could not be driven (a locked level, a
// scene that did not load).
int RunAutoplay(Engine& engine, const AutoplayOptions& options, std::ostream& out, std::ostream& err);

// Plays `replay` on `engine` from the moment its level began, with the input it recorded, and
// writes the line the autoplay wrote for that level ("result" is "unfinished" when the replay
// ends before the level's result). `engine` is fresh: its store in memory, its clock started
// where the replay's did (ReplayEngineConfig), so the player's own save is never touched.
// `frame` runs one frame of the given real seconds and returns false when the game is closed
// (the window build draws it too); by default the engine runs it headless. Returns 0 when the
// replay played as recorded, 1 when the world came out other than it was recorded (the reason
// goes to `err`), 2 when it could not be started.
using FrameRunner = std::function<bool(double seconds)>;
int RunReplay(Engine& engine, const Replay& replay, std::ostream& out, std::ostream& err, FrameRunner frame = {});

// One level's result as written on its line (exposed for tests).
struct AutoplayLevelResult {
  std::string result;  // "complete", "failed", "free-mode-over" or "timeout"; team matches above
  int kills = 0, headshots = 0;
  double seconds = 0;  // game time in the level
  int cashBefore = 0, cashAfter = 0;
  int level = 0;
  // The level's objectives as the run met them.
  int bombsPlanted = 0, doorsOpened = 0, keys = 0, crates = 0, waypoints = 0;
  std::optional<std::string> intro;  // "watched", "skipped"; nothing without a staged scene
  int roundsLeft = 0;                // of the weapon in hand at the result
  bool ranDry = false;               // the weapon in hand had no round left with soldiers to kill
  // A team match (modes 1 and 3): the result is "won", "lost" or "draw" (or "failed" when the
  // player's death ended a team deathmatch, "timeout"), and the line carries the match too.
  bool team = false;
  int playerPoints = 0, enemyPoints = 0;  // the two sides' scores
  int points = 0;                         // the player's own points (kills and headshots)
  int doubleKills = 0, tripleKills = 0, quadroKills = 0, pentaKills = 0;
  int deaths = 0;                         // the player's deaths in the match
  // The line's JSON, keys in the documented order.
  std::string ToLine(const AutoplayOptions& o, Engine& engine) const;
};

}  // namespace outpost
