/*
 * Turns the program's arguments into a CommandLine, and supplies the help text and the per-user
 * save and cache folders. The parser goes through the arguments once, left to right, splitting an
 * attached value from its option name and converting it for the matching field; the first fault
 * fills `error` and ends the parse. Fields that no option touches keep the struct's defaults. The
 * folder functions read only the environment and create nothing, so an empty string tells the
 * caller that no place is known.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace outpost {

namespace {
constexpr const char* kDataFolderName = "outpost-strike";
}

// The default clock is spliced in from its constant, so the help follows a change there. The
// std::string around it is needed: two character pointers cannot be joined with +.
std::string Usage() {
  return "usage: outpost-strike [options]\n"
         "  --headless          no window and no audio device; fixed frame time\n"
         "  --script FILE       run console commands from FILE (\"-\": standard input)\n"
         "  --dt SECONDS        frame time of a headless run (default 1/60)\n"
         "  --seed N            random seed (default 1)\n"
         "  --clock DATETIME    device clock start, ISO 8601 (headless default " +
         std::string(kDefaultHeadlessClock) +
         ")\n"
         "  --data DIR          save folder (default $XDG_DATA_HOME/outpost-strike or\n"
         "                      ~/.local/share/outpost-strike)\n"
         "  --scene NAME        start scene (default: build index 0)\n"
         "  --log FILE          also write the debug log to FILE\n"
         "  --content DIR       scene data folder (default: the game's content folder)\n"
         "  --autoplay[=idle]   the autopilot plays from the consent screen (idle: stands still)\n"
         "                      and a JSON line per level tells the result; with --headless\n"
         "  --mode M --env E --level L --tdm T\n"
         "                      the menu's choices for --autoplay (defaults 0, 1, 1, 0)\n"
         "  --max-seconds S     game seconds before a level without a result ends (900)\n"
         "  --next-levels N     after a won level, go on with the next-level button N times\n"
         "  --skip-intros       skip a level's staged intro after a second (default: watch it)\n"
         "  --replay FILE       play a recorded level again (in the window, or --headless: then\n"
         "                      print the autoplay's JSON line for it)\n"
         "  --record FILE       also write each level's replay to FILE (FILE-2, ... for more)\n"
         "  --version           the version and the commit this build was made from\n"
         "  --help              this text\n"
         "Exit status: 0 the script ran to its end and every expect held; 1 an expect failed;\n"
         "2 a usage or script error. docs/console.md describes the commands.\n";
}

// Options write straight into `out`, so after a failure it may hold those read before the fault. A
// repeated option overwrites the earlier value.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    bool hasValue = false;
    // Splits at the first '=' only, so "--record=a=b" gives the name "--record" and the value
    // "a=b". The value must be copied before the name is cut short.
    if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      hasValue = true;
    }
    // Tests hasValue rather than the text, so "--headless=" is refused as well as "--headless=1".
    auto flag = [&] {
      if (hasValue) error = name + " takes no value";
      return !hasValue;
    };
    auto need = [&]() -> bool {
      if (hasValue) return true;
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return false;
      }
      // Advancing the loop's own index keeps the value from being read as an option next. Whatever
      // follows is taken, even text starting with dashes: "--log --headless" names a log file
      // "--headless".
      value = args[++i];
      return true;
    };
    if (name == "--headless") {
      if (!flag()) return false;
      out.headless = true;
    } else if (name == "--skip-intros") {
      if (!flag()) return false;
      out.skipIntros = true;
    } else if (name == "--version") {
      if (!flag()) return false;
      out.version = true;
    } else if (name == "--help" || name == "-h") {
      if (!flag()) return false;
      out.help = true;
    } else if (name == "--autoplay") {
      // The value must be attached: in "--autoplay idle" the word "idle" stays behind as the next
      // argument and fails as an unknown option.
      if (!hasValue) value = "fight";
      // The comma operator assigns the message, then returns false; the other one-line failures
      // use the same form.
      if (value != "fight" && value != "idle") return error = "--autoplay takes nothing or =idle, got \"" + value + "\"", false;
      out.autoplay = value;
    } else if (name == "--mode" || name == "--env" || name == "--level" || name == "--tdm" || name == "--next-levels") {
      if (!need()) return false;
      int v = 0;
      // from_chars stops at the first character that does not fit, so comparing p with the end
      // refuses "3x"; a number too big for int is reported through ec.
      auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
      // The lower bound is 1 for --env and --level and 0 for the rest, so "--env 0" fails while
      // "--mode 0" passes.
      const int lo = name == "--env" || name == "--level" ? 1 : 0;
      const int hi = name == "--mode" ? 4 : name == "--env" ? 4 : name == "--tdm" ? 2 : name == "--level" ? 100 : 1000;
      if (value.empty() || ec != std::errc() || p != value.data() + value.size() || v < lo || v > hi)
        return error = name + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                       ", got \"" + value + "\"",
               false;
      (name == "--mode" ? out.mode : name == "--env" ? out.env : name == "--level" ? out.level : name == "--tdm" ? out.tdm : out.nextLevels) = v;
    } else if (name == "--max-seconds") {
      if (!need()) return false;
      char* end = nullptr;
      double s = std::strtod(value.c_str(), &end);
      // On empty text strtod leaves `end` at the terminator, so emptiness needs its own test.
      // strtod also accepts "inf" and "nan", and turns 1e999 into infinity; isfinite refuses
      // these.
      if (value.empty() || *end || !std::isfinite(s) || s <= 0)
        return error = "--max-seconds must be a number of seconds above 0, got \"" + value + "\"", false;
      out.maxSeconds = s;
    } else if (name == "--script") {
      if (!need()) return false;
      // An empty name is refused because an empty `script` already means that no script was given.
      if (value.empty()) return error = "--script needs a file name (\"-\" for standard input)", false;
      out.script = value;
    } else if (name == "--dt") {
      if (!need()) return false;
      char* end = nullptr;
      double dt = std::strtod(value.c_str(), &end);
      if (value.empty() || *end || !std::isfinite(dt) || dt <= 0 || dt > 1)
        return error = "--dt must be a number of seconds above 0 and at most 1, got \"" + value + "\"", false;
      out.dt = dt;
    } else if (name == "--seed") {
      if (!need()) return false;
      uint64_t seed = 0;
      // Parsing as unsigned 64-bit refuses "-1" and anything above 18446744073709551615, instead
      // of wrapping to another seed.
      auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
      if (value.empty() || ec != std::errc() || p != value.data() + value.size())
        return error = "--seed must be a whole number from 0, got \"" + value + "\"", false;
      out.seed = seed;
    } else if (name == "--clock") {
      if (!need()) return false;
      // The optional is stored first and then tested; an empty one would otherwise look like a run
      // without --clock.
      out.clock = DeviceClock::Parse(value);
      if (!out.clock)
        return error = "--clock must be a date and time such as 2026-01-01T12:00:00, got \"" + value + "\"", false;
    } else if (name == "--replay" || name == "--record") {
      if (!need()) return false;
      // Callers tell whether these options were given by testing the strings for emptiness, so
      // "--replay=" must not pass silently.
      if (value.empty()) return error = name + " needs a file name", false;
      (name == "--replay" ? out.replay : out.record) = value;
    } else if (name == "--data" || name == "--scene" || name == "--log" || name == "--content") {
      if (!need()) return false;
      if (value.empty()) return error = name + " needs a value", false;
      (name == "--data" ? out.dataDir : name == "--scene" ? out.scene : name == "--log" ? out.logFile : out.contentDir) =
          value;
    } else {
      // Quotes the whole argument, including any "=value" that was split off. Bare words end here
      // too, since there are no positional arguments.
      error = "unknown option \"" + args[i] + "\"";
      return false;
    }
  }
  // Tested after the loop so that the order of the options does not matter. A script of "-" counts
  // as given here, though it means standard input.
  if (!out.replay.empty() && (!out.autoplay.empty() || !out.script.empty()))
    return error = "--replay plays a recorded level by itself: it takes no --autoplay or --script", false;
  return true;
}

std::string DefaultDataDir() {
  // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules say.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
    return std::string(xdg) + "/" + kDataFolderName;
  // HOME need only be non-empty, unlike the XDG variable, which must start with '/'.
  if (const char* home = std::getenv("HOME"); home && home[0])
    return std::string(home) + "/.local/share/" + kDataFolderName;
  // The caller takes an empty folder to mean that nothing is saved this run.
  return {};
}

std::string DefaultCacheDir() {
  // Follows the same order as the save folder but with its own variable, so moving one by
  // environment leaves the other in place.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
    return std::string(xdg) + "/" + kDataFolderName;
  if (const char* home = std::getenv("HOME"); home && home[0]) return std::string(home) + "/.cache/" + kDataFolderName;
  return {};
}

}  // namespace outpost
