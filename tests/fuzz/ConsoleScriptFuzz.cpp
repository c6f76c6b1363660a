// A console script, run line by line as `--script` runs it, from the consent screen of a
// fresh save. `abort` returns instead of ending the process, and time is bounded: a `frames`
// or `wait` line that would take the input past 120 frames (2 s) ends it there (a long run is not
// a fault; the console's own limits on those numbers have their tests).
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "game/GameClasses.h"
#include "platform/PlatformModules.h"
#include "platform/console/Console.h"
#include "platform/core/DeviceClock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "tests/fuzz/FuzzTargets.h"

namespace outpost::fuzz {
namespace {

constexpr long long kFrameBudget = 120;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Frames a `frames N` or `wait S` line would run; -1 when the line is neither or its number
// does not read (the console then reports it).
long long FramesOf(std::string_view line, const Console& console) {
  line = Trim(line);
  const bool frames = line.rfind("frames", 0) == 0, wait = line.rfind("wait", 0) == 0;
  if (!frames && !wait) return -1;
  const std::string rest(Trim(line.substr(frames ? 6 : 4)));
  char* end = nullptr;
  const double v = std::strtod(rest.c_str(), &end);
  if (rest.empty() || end == rest.c_str() || !std::isfinite(v)) return -1;
  if (v > 1e12) return kFrameBudget + 1;
  return frames ? static_cast<long long>(v) : console.FramesFor(v);
}

}  // namespace

void ConsoleScriptInput(const uint8_t* data, size_t size) {
  RegisterGameClasses();
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  {
    EngineConfig cfg;
    cfg.seed = 7;
    cfg.clockStart = DeviceClock::Parse("2026-01-01T12:00:00");
    Engine engine(cfg);
    InstallPlatformModules(engine);
    std::ostringstream out;
    Console console(engine, out);
    console.SetAbortHandler([] {});
    if (console.LoadStartScene("")) {
      long long frames = 0;
      size_t at = 0;
      for (int number = 1; at <= script.size(); ++number) {
        size_t end = script.find('\n', at);
        if (end == std::string_view::npos) end = script.size();
        const std::string_view line = script.substr(at, end - at);
        at = end + 1;
        const long long n = FramesOf(line, console);
        if (n > 0 && (frames += n) > kFrameBudget) break;
        if (console.RunLine(line, "fuzz:" + std::to_string(number)) == Console::kError) break;
        if (line.find("abort") != std::string_view::npos && Trim(line) == "abort") break;
      }
    }
  }
  DebugLog().Forget();
}

}  // namespace outpost::fuzz
