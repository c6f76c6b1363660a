// The game binary: reads the command line, builds the engine with the game's classes and the
// engine modules, loads the start scene and runs the console on a script or standard input.
// Without --headless the same engine runs in a window (app/window/WindowFrontEnd.h), in the
// window program (app/WindowProgram.h).
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "app/BuildInfo.h"
#include "app/CommandLine.h"
#include "app/InstallPaths.h"
#include "app/WindowProgram.h"
#include "app/window/WindowFrontEnd.h"
#include "game/GameClasses.h"
#include "game/autoplay/AutoplayRun.h"
#include "game/core/ReplayFile.h"
#include "game/core/ReplayRecorder.h"
#include "platform/PlatformModules.h"
#include "platform/console/Console.h"
#include "platform/core/ChildProcess.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneBuilder.h"
#include "platform/core/SceneLoader.h"

namespace {

// Failures go to both streams only when they are different files (not both the terminal).
bool SameFile(int a, int b) {
  struct stat sa {}, sb {};
  if (fstat(a, &sa) != 0 || fstat(b, &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  text = ss.str();
  return !in.bad();
}

// --replay FILE: the level played again on an engine of its own, whose store lives in memory
// (the player's save is never touched), headless or in the window.
int PlayReplay(const outpost::CommandLine& cl, outpost::WindowOptions window) {
  using namespace outpost;
  Replay replay;
  std::string error;
  if (!ReadReplay(cl.replay, replay, error)) {
    std::cerr << "outpost-strike: " << error << "\n";
    return Console::kError;
  }
  if (!cl.logFile.empty() && !DebugLog().SetFile(cl.logFile)) {
    std::cerr << "outpost-strike: cannot write the log file \"" << cl.logFile << "\"\n";
    return Console::kError;
  }
  EngineConfig config;
  config.headless = cl.headless;
  config.clockStart = replay.start.clock;
  config.cacheDir = DefaultCacheDir();
  config.contentDir = cl.contentDir.empty() ? FindContentDir() : cl.contentDir;
  RegisterGameClasses();
  Engine engine(config);
  engine.Get<ReplayBuild>() = {kBuildVersion, kBuildCommit, ""};
  if (auto why = BuildMismatch(replay, BuildOf(engine))) {
    std::cerr << "outpost-strike: " << cl.replay << ": " << *why << "\n";
    return Console::kError;
  }
  InstallPlatformModules(engine);
  if (cl.headless) return RunReplay(engine, replay, std::cout, std::cerr);
  window.drive = [&](const std::function<bool(double)>& frame) {
    return RunReplay(engine, replay, std::cout, std::cerr, frame);
  };
  return RunWindowed(engine, window);
}

// A run about to end keeps its parsed scene files to the process's exit: freeing some
// 100 000 JSON values one at a time cost ~20 ms of a 0.3 s autoplayed level. Never freed, and
// still reachable from here when the process ends, so the leak checker stays quiet.
void LeaveParsedFilesToExit(outpost::Engine& engine) {
  static auto* kept = new std::vector<std::unique_ptr<outpost::SceneFileCache>>();
  kept->push_back(engine.Scenes().TakeParsedFiles());
}

// An autoplay run has printed its lines and kept its replays when it returns; the engine's
// shutdown would only take the session apart (every object's destruction steps, the parsed
// scene files, the physics world, ~4 % of an autoplayed level from launch). No component
// writes the save as it goes, so the process saves, flushes its output and ends there.
[[noreturn]] void EndAutoplayProcess(outpost::Engine& engine, int status) {
  engine.Store().Checkpoint();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(status);
}

int Run(const outpost::CommandLine& cl, outpost::WindowOptions window) {
  using namespace outpost;
  bool fromStdin = cl.script.empty() || cl.script == "-";
  std::string scriptText;
  if (!fromStdin && !ReadFile(cl.script, scriptText)) {
    std::cerr << "outpost-strike: cannot read the script \"" << cl.script << "\"\n";
    return Console::kError;
  }
  if (!cl.logFile.empty() && !DebugLog().SetFile(cl.logFile)) {
    std::cerr << "outpost-strike: cannot write the log file \"" << cl.logFile << "\"\n";
    return Console::kError;
  }

  EngineConfig config;
  config.headless = cl.headless || !cl.autoplay.empty();  // the autoplay runs headless
  config.seed = cl.seed;
  // A headless run starts its clock at a fixed moment so that it repeats; the fallback for
  // the window build keeps the real clock, as the window build will.
  config.clockStart = cl.clock ? cl.clock : cl.headless ? DeviceClock::Parse(kDefaultHeadlessClock) : std::nullopt;
  config.dataDir = cl.dataDir.empty() ? DefaultDataDir() : cl.dataDir;
  // What is worked out from the content alone (navigation meshes) outlives any save folder,
  // so a fresh save (every autoplay or test run) opens its level without rebuilding them.
  config.cacheDir = DefaultCacheDir();
  config.contentDir = cl.contentDir.empty() ? FindContentDir() : cl.contentDir;

  RegisterGameClasses();
  Engine engine(config);
  engine.Get<ReplayBuild>() = {kBuildVersion, kBuildCommit, ""};
  // The levels a player plays (in the window, or the autoplay's) are kept in the save folder;
  // --record also writes them where it says. Scripts keep none unless asked.
  const bool windowed = !cl.headless && cl.autoplay.empty();
  if (windowed || !cl.autoplay.empty() || !cl.record.empty()) {
    ReplayKeeping keeping;
    keeping.keepInSaveFolder = windowed || !cl.autoplay.empty();
    keeping.recordTo = cl.record;
    // The autoplay's line names the menu's choices as it was given them.
    if (!cl.autoplay.empty())
      keeping.options = {{"dt", cl.dt}, {"max_seconds", cl.maxSeconds}, {"mode", cl.mode}, {"env", cl.env}, {"tdm", cl.tdm}};
    InstallReplayRecorder(engine, keeping);
    StartContentDigest(engine);
  }
  if (windowed) {
    // WATCH on the profile's list opens the replay in a window of its own, over a save of its
    // own: the game behind it and its save go on untouched.
    engine.Get<ReplayViewer>().watch = [](const std::string& path, std::string& why) {
      std::error_code ec;
      const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
      if (ec) return why = "the game's own program cannot be found", false;
      return StartDetached({self, "--replay", path}, why);
    };
  }
  if (config.dataDir.empty()) LogLine("outpost-strike: neither HOME nor XDG_DATA_HOME is set; nothing is saved this run");
  InstallPlatformModules(engine);

  if (!cl.headless && cl.autoplay.empty()) {
    // The window build: scripts run in real time there, and the start scene is its to load.
    window.startScene = cl.scene;
    if (!fromStdin) window.script = scriptText;
    window.scriptName = cl.script;
    const int status = RunWindowed(engine, window);
    FinishReplay(engine);
    return status;
  }

  if (!cl.autoplay.empty()) {
    AutoplayOptions o;
    o.mode = cl.mode;
    o.env = cl.env;
    o.level = cl.level;
    o.tdm = cl.tdm;
    o.idle = cl.autoplay == "idle";
    o.maxSeconds = cl.maxSeconds;
    o.nextLevels = cl.nextLevels;
    o.skipIntros = cl.skipIntros;
    EndAutoplayProcess(engine, RunAutoplay(engine, o, std::cout, std::cerr));
  }

  Console console(engine, std::cout);
  console.SetErrorStream(SameFile(STDOUT_FILENO, STDERR_FILENO) ? nullptr : &std::cerr);
  console.SetFrameTime(cl.dt);
  if (!console.LoadStartScene(cl.scene)) return Console::kError;
  int status = fromStdin ? console.RunStream(std::cin, "stdin", isatty(STDIN_FILENO) != 0)
                         : console.RunScript(scriptText, cl.script);
  FinishReplay(engine);
  std::cout.flush();
  LeaveParsedFilesToExit(engine);
  return status;  // the engine's shutdown commits the store
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // A level's start allocates and frees blocks of megabytes (scene files, their parses, the
  // physics pools): kept in the heap rather than mapped and unmapped each time, their pages
  // are faulted in once (~4 % of an autoplayed level from launch; the peak stays the same).
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TOP_PAD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
  outpost::CommandLine cl;
  std::string error;
  std::vector<std::string> args(argv + 1, argv + argc);
  outpost::WindowOptions window;
  if (!outpost::TakeWindowOptions(args, window, error) || !outpost::ParseCommandLine(args, cl, error)) {
    std::cerr << "outpost-strike: " << error << "\n" << outpost::Usage() << outpost::WindowUsage();
    return outpost::Console::kError;
  }
  if (cl.version) {
    // The content line shows whether an installed copy found its own content.
    std::cout << "outpost-strike " << outpost::kBuildVersion << " (commit " << outpost::kBuildCommit << ")\n"
              << "content " << (cl.contentDir.empty() ? outpost::FindContentDir() : cl.contentDir) << "\n";
    return 0;
  }
  if (cl.help) {
    std::cout << outpost::Usage() << outpost::WindowUsage();
    return 0;
  }
  // A windowed run is the window program's; this one starts it in its place.
  const bool windowed = !cl.headless && (!cl.replay.empty() || cl.autoplay.empty());
  if (windowed && !outpost::WindowsInThisProgram()) return outpost::StartWindowProgram(argv);
  try {
    if (!cl.replay.empty()) return PlayReplay(cl, window);
    return Run(cl, window);
  } catch (const std::exception& e) {
    std::cerr << "outpost-strike: " << e.what() << "\n";
    return outpost::Console::kError;
  }
}
