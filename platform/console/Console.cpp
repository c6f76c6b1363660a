/*
 * Runs text commands and checks against the engine, from a script or an interactive prompt.
 * RunStream feeds lines to RunLine, which handles "expect" and "abort" itself and passes
 * everything else to the handler with the longest matching name. Errors travel as exceptions up to
 * RunLine, which reports them and turns them into a status. Failed expects only raise a counter,
 * and both RunLine and RunStream compare that counter before and after to get their result. The
 * command tables are shared by all consoles, while the log mark, frame time and counters belong to
 * one.
 */
#include "platform/console/Console.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>

#include "platform/console/ConsoleBuiltins.h"
#include "platform/console/ConsoleText.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"

namespace outpost {

using console::Tables;
using console::Trim;

namespace {
Tables& TheTables() {
  // Commands are added while the program sets up (class registration, the window build's
  // own), never changed or removed.
  // immutable: filled before the first command runs, only read afterwards
  static Tables tables = [] {
    Tables t;
    console::AddBuiltinCommands(t);
    console::AddBuiltinReadings(t);
    return t;
  }();
  return tables;
}

// The longest registered name made of the first words of `line` (at most four words).
template <class Map>
typename Map::const_iterator FindLongest(const Map& map, std::string_view line, std::string_view& args) {
  // Every prefix is collected first, so the longest can be tried first: "a b c" is looked up as "a
  // b c", then "a b", then "a".
  std::vector<std::pair<std::string, size_t>> prefixes;  // name so far, end in `line`
  std::string name;
  size_t pos = 0;
  for (int words = 0; words < 4; ++words) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    if (pos >= line.size()) break;
    size_t end = pos;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    // Words are joined with a single space whatever blanks the line had, so extra spaces or tabs
    // do not stop a match.
    if (!name.empty()) name += ' ';
    name.append(line.substr(pos, end - pos));
    prefixes.emplace_back(name, end);
    pos = end;
  }
  for (auto it = prefixes.rbegin(); it != prefixes.rend(); ++it) {
    auto found = map.find(it->first);
    if (found != map.end()) {
      // What follows the matched words becomes the arguments, taken from the original line with
      // its inner spacing intact.
      args = Trim(line.substr(it->second));
      return found;
    }
  }
  return map.end();
}

std::string FirstWord(std::string_view line) {
  line = Trim(line);
  size_t end = 0;
  while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
  return std::string(line.substr(0, end));
}

// Splits "LEFT == RIGHT" / "LEFT ~ RIGHT" at the first operator word outside quotes.
bool SplitOperator(std::string_view text, std::string_view& left, std::string_view& op, std::string_view& right) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    size_t start = i;
    // A quote is recognised only at the start of a word. The quotes stay part of the word, so a
    // quoted "==" is not taken for the operator.
    if (i < text.size() && text[i] == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
      // With an unclosed quote this moves past the end of the text, which is why the uses of `i`
      // below are capped.
      ++i;
    }
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    std::string_view word = text.substr(start, std::min(i, text.size()) - start);
    if (word == "==" || word == "~") {
      left = Trim(text.substr(0, start));
      op = word;
      // The rest is not split again, so the right side may itself contain "==" or "~".
      right = Trim(text.substr(std::min(i, text.size())));
      return true;
    }
  }
  return false;
}

}  // namespace

void Console::Register(std::string name, CommandHandler handler) {
  // Registering a name that is already there replaces its handler.
  TheTables().commands[std::move(name)] = std::move(handler);
}

void Console::RegisterGet(std::string name, GetHandler handler) {
  TheTables().gets[std::move(name)] = std::move(handler);
}

std::vector<std::string> Console::CommandNames() {
  const auto& commands = TheTables().commands;
  // These two are handled in RunLine and have no entry in the table, so they are added by hand.
  std::vector<std::string> out{"abort", "expect"};
  for (auto it = commands.begin(); it != commands.end(); ++it) {
    // "set" alone only explains the "set ..." forms; the forms are the commands.
    auto next = std::next(it);
    // Looks at the next entry only, which relies on the map being sorted by name. The added space
    // keeps "set" from counting as a prefix of a word such as "setup".
    if (next != commands.end() && next->first.rfind(it->first + " ", 0) == 0) continue;
    out.push_back(it->first);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> Console::GetNames() {
  std::vector<std::string> out;
  for (auto& [name, _] : TheTables().gets) out.push_back(name);
  return out;
}

Console::Console(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {
  // Lines logged before the console existed are not seen by "expect log".
  logMark_ = DebugLog().Lines().size();
  abort_ = [this] {
    // _Exit runs no destructors and need not flush streams, so pending output has to be pushed out
    // first.
    out_.flush();
    if (err_) err_->flush();
    std::_Exit(134);
  };
}

void Console::SetFrameTime(double seconds) {
  // Other values are ignored; FramesFor divides by dt_, so it must stay positive and finite.
  if (seconds > 0 && std::isfinite(seconds)) dt_ = seconds;
}

bool Console::LoadStartScene(const std::string& name) {
  std::string scene = name;
  if (scene.empty()) {
    if (engine_.Scenes().BuildList().empty()) {
      Report("error: no start scene: the build list (scenes/build.json) is empty or missing");
      return false;
    }
    scene = engine_.Scenes().BuildList().front();
  }
  if (!engine_.Scenes().LoadSceneNow(scene)) {
    Report("error: the start scene \"" + scene + "\" could not be loaded: " + engine_.Scenes().LastLoadError());
    return false;
  }
  return true;
}

void Console::Report(const std::string& line) {
  out_ << line << '\n';
  if (err_) *err_ << line << '\n';
}

void Console::RunFrames(long long count) {
  for (long long i = 0; i < count; ++i) engine_.RunFrame(dt_);
}

long long Console::FramesFor(double seconds) const {
  // Written as a negation so that NaN gives 0 frames too.
  if (!(seconds > 0)) return 0;
  // The small allowance keeps 1 / (1/60) from rounding up to 61 frames. Beyond 2^53 frames
  // (a wait no one means) the count stays there instead of overflowing the conversion.
  const double frames = std::ceil(seconds / dt_ - 1e-6);
  return frames < 9.0e15 ? static_cast<long long>(frames) : 9'000'000'000'000'000LL;
}

ConsoleReading Console::Read(std::string_view form) {
  form = Trim(form);
  // The leading "get" is optional, so "expect" can name a reading with or without it.
  if (FirstWord(form) == "get") form = Trim(form.substr(3));
  std::string_view args;
  const auto& gets = TheTables().gets;
  auto it = FindLongest(gets, form, args);
  if (it == gets.end()) throw ConsoleError("unknown get form \"" + std::string(form) + "\"");
  return it->second(*this, args);
}

int Console::RunLine(std::string_view raw, const std::string& where) {
  std::string_view line = Trim(raw);
  if (line.empty() || line.front() == '#') return kOk;
  // Comparing the counter afterwards also catches expects that failed inside a command which ran
  // lines of its own.
  int failedBefore = expectsFailed_;
  try {
    std::string word = FirstWord(line);
    if (word == "expect") {
      Expect(Trim(line.substr(word.size())), where);
    } else if (word == "abort") {
      if (!Trim(line.substr(word.size())).empty()) throw ConsoleError("abort takes no argument");
      abort_();
      aborted_ = true;  // a handler that returns (tests) still ends the script here
    } else {
      std::string_view args;
      const auto& commands = TheTables().commands;
      auto it = FindLongest(commands, line, args);
      if (it == commands.end()) throw ConsoleError("unknown command \"" + word + "\"");
      it->second(*this, args);
    }
  } catch (const ConsoleError& e) {
    // A ConsoleError is printed with its own message alone; other exceptions below also get the
    // line quoted, as their text may not say which command failed.
    Report(where + ": error: " + e.what());
    out_.flush();
    return kError;
  } catch (const std::exception& e) {
    Report(where + ": error: " + std::string(line) + ": " + e.what());
    out_.flush();
    return kError;
  }
  // What a line printed leaves at once: a tool driving the window build reads the answers
  // while the game runs on.
  out_.flush();
  return expectsFailed_ > failedBefore ? kExpectFailed : kOk;
}

void Console::Expect(std::string_view args, const std::string& where) {
  std::string_view left, op, right;
  if (!SplitOperator(args, left, op, right) || left.empty())
    throw ConsoleError("expect needs \"<get form> == VALUE\" or \"<get form> ~ REGEX\"");
  // An empty right side is an error, not a comparison with empty text.
  if (right.empty()) throw ConsoleError("expect: nothing after " + std::string(op));
  // "log" is not a get form: it searches the lines logged since the last such check.
  if (left == "log") {
    ExpectLog(op, right, where);
    return;
  }
  // An unknown form throws here, so it ends as an error and is counted neither as checked nor as
  // failed.
  ConsoleReading reading = Read(left);
  bool held;
  if (op == "==") {
    held = ConsoleExpected::Parse(right).Matches(reading);
  } else {
    held = MatchesRegex(reading, ConsoleRegex(right));
  }
  ++expectsChecked_;
  if (held) return;
  ++expectsFailed_;
  Report(where + ": expect failed: " + std::string(left) + ": expected " + (op == "~" ? "~ " : "") +
         std::string(right) + ", got " + reading.ValueText());
}

void Console::ExpectLog(std::string_view op, std::string_view right, const std::string& where) {
  const auto& lines = DebugLog().Lines();
  // Guards against a log that has become shorter than the mark, which would otherwise make the
  // count below wrap around.
  size_t from = std::min(logMark_, lines.size());
  // Moved before the check, so these lines are used up whether it holds or not. Two "expect log"
  // lines in a row cannot both match the same log line.
  logMark_ = lines.size();
  std::optional<ConsoleRegex> regex;
  std::string exact;
  if (op == "~")
    regex.emplace(right);
  else
    exact = console::Unquote(right);
  bool held = false;
  for (size_t i = from; i < lines.size() && !held; ++i)
    held = regex ? regex->Search(lines[i]) : lines[i] == exact;
  ++expectsChecked_;
  if (held) return;
  ++expectsFailed_;
  size_t count = lines.size() - from;
  std::string got = "no new lines";
  if (count == 1) got = "none of 1 new line";
  if (count > 1) got = "none of " + std::to_string(count) + " new lines";
  std::string expected = op == "~" ? "~ " : "== ";
  expected += right;
  Report(where + ": expect failed: log: expected a line " + expected + ", got " + got);
}

int Console::RunStream(std::istream& in, const std::string& name, bool interactive) {
  // Keeps the most serious status so far: an error replaces a failed expect, but a failed expect
  // never replaces an error.
  int worst = kOk;
  int failedBefore = expectsFailed_, checkedBefore = expectsChecked_;
  std::string line;
  int number = 0;
  for (;;) {
    if (interactive) out_ << "> " << std::flush;
    if (!std::getline(in, line)) break;
    ++number;
    int status = RunLine(line, name + ":" + std::to_string(number));
    if (interactive) out_.flush();
    if (aborted_) {
      // Cleared so the same console can run another stream. An abort returns at once, without the
      // summary below.
      aborted_ = false;
      return worst;
    }
    if (status == kError) {
      worst = kError;
      // A script stops at its first error, while a prompt carries on. A failed expect stops
      // neither, so one run can show several failures.
      if (!interactive) break;
    } else if (status == kExpectFailed && worst == kOk) {
      worst = kExpectFailed;
    }
  }
  if (interactive) out_ << '\n';
  // Differences from the starting counts, so the summary covers this stream only, even when the
  // console has run others before.
  int failed = expectsFailed_ - failedBefore;
  if (failed > 0)
    Report(name + ": " + std::to_string(failed) + " of " + std::to_string(expectsChecked_ - checkedBefore) +
           " expects failed");
  out_.flush();
  return worst;
}

int Console::RunScript(std::string_view text, const std::string& name) {
  std::istringstream in{std::string(text)};
  // Run as non-interactive: no prompt is printed and the first error ends the script.
  return RunStream(in, name, false);
}

}  // namespace outpost
