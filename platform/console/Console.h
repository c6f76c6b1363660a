#pragma once
// The console: one small command language that drives the engine without a person. It
// clicks widgets by path, waits, sets sliders, types text, reads stored values, labels and
// fields, and checks them with `expect`. The same language runs from a script file, from
// standard input and from the console window of the desktop build. docs/console.md
// describes every command, the path rules and the output formats.
//
// Commands run between frames: a line never runs inside RunFrame, and only `wait` and
// `frames` advance time. Widgets are reached by their registry names (Button.Press,
// Slider.SetValue, ...), so the console needs no widget headers and works before any UI
// module is installed.
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/ConsoleError.h"
#include "platform/console/ConsoleValue.h"

namespace outpost {

class Component;
class Engine;
class Entity;
struct ClassInfo;

class Console {
 public:
  // Exit statuses of a script.
  static constexpr int kOk = 0;            // ran to its end, every expect held
  static constexpr int kExpectFailed = 1;  // ran to its end, an expect failed
  static constexpr int kError = 2;         // a usage or script error stopped it

  // A command's work. `args` is the rest of the line after the command's name, trimmed.
  // Throws ConsoleError for a usage or script error; prints through console.Out().
  using CommandHandler = std::function<void(Console& console, std::string_view args)>;
  // A `get` form: reads a value without changing anything. `expect` runs the same reader.
  using GetHandler = std::function<ConsoleReading(Console& console, std::string_view args)>;

  // Process-wide tables shared by every console, so a module adds its commands once at
  // start-up (`player health V`: Register("player health", ...); `get notifications`:
  // RegisterGet("notifications", ...)). A name may be up to four words; the longest registered
  // name that starts a line wins. Registering a name again replaces the earlier handler.
  static void Register(std::string name, CommandHandler handler);
  static void RegisterGet(std::string name, GetHandler handler);
  static std::vector<std::string> CommandNames();
  static std::vector<std::string> GetNames();

  Console(Engine& engine, std::ostream& out);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Expect failures and errors are also written here (nullptr: only to the output). The
  // app passes standard error when it is not the same file as standard output.
  void SetErrorStream(std::ostream* err) { err_ = err; }
  // Unscaled seconds of one frame for `wait` and `frames`; 1/60 s unless set.
  void SetFrameTime(double seconds);
  double FrameTime() const { return dt_; }
  // What `abort` does. The default flushes the console's output and ends the process at
  // once with status 134, as a crash would: no store commit, no destructors. When a handler
  // returns (tests), the script ends after the `abort` line.
  void SetAbortHandler(std::function<void()> handler) { abort_ = std::move(handler); }

  // Loads `name`, or the scene of build index 0 when `name` is empty. Prints why and
  // returns false when it cannot.
  bool LoadStartScene(const std::string& name);

  // Runs one line and returns kOk, kExpectFailed or kError. `where` starts every message
  // ("script.txt:12"). Blank lines and lines starting with '#' do nothing.
  int RunLine(std::string_view line, const std::string& where = "console");
  // Runs a script: stops at the first error (kError); else kExpectFailed when an expect
  // failed, else kOk. `name` names it in messages.
  int RunScript(std::string_view text, const std::string& name);
  // Runs lines from a stream as they arrive. `interactive`: prompts, and goes on after an
  // error (the status is then the worst seen).
  int RunStream(std::istream& in, const std::string& name, bool interactive);

  int ExpectsChecked() const { return expectsChecked_; }
  int ExpectsFailed() const { return expectsFailed_; }

  // For command handlers.
  Engine& GetEngine() const { return engine_; }
  std::ostream& Out() const { return out_; }
  // Runs `count` frames of FrameTime() each.
  void RunFrames(long long count);
  // Frames `wait seconds` runs: seconds / frame time, rounded up (1 s at 1/60 s is 60).
  long long FramesFor(double seconds) const;
  // Runs a get form ("pref EW", "text Canvas/Title") and returns what it read.
  ConsoleReading Read(std::string_view form);

  // A PATH: object names joined by '/' matching the end of an object's path, CLASS, or
  // [PATH:]CLASS.FIELD. Exactly one object, else a ConsoleError naming the candidates.
  Entity& ResolvePath(std::string_view path) const;
  // "[PATH:]CLASS.MEMBER": the one component of CLASS in the loaded scenes (active or not),
  // or the one on PATH, and the text after "CLASS.".
  struct Member {
    Component* component = nullptr;
    std::string member;
  };
  Member ResolveMember(std::string_view target) const;
  // Splits "[PATH:]CLASS.MEMBER rest of line" after the target; the PATH part may hold
  // spaces, and the whole target may be double-quoted.
  static std::string SplitTarget(std::string_view text, std::string_view& rest);
  // A field of a component by field path ("levelButtons[6]", "_Weapons[1].weaponPrice"), as
  // the registry writes it (object references as {"$id", "path"}).
  Json ReadField(const Component& component, std::string_view fieldPath) const;
  // Replaces the value at a field path and writes the whole field back through the registry.
  void WriteField(Component& component, std::string_view fieldPath, const Json& value) const;
  // A registered class by name, or a ConsoleError saying this build has none.
  static const ClassInfo& NeedClass(std::string_view name);

 private:
  void Expect(std::string_view args, const std::string& where);
  void ExpectLog(std::string_view op, std::string_view right, const std::string& where);
  void Report(const std::string& line);
  Entity& ObjectFieldTarget(const Member& m, std::string_view text) const;
  std::vector<Entity*> MatchNames(std::string_view path) const;

  Engine& engine_;
  std::ostream& out_;
  std::ostream* err_ = nullptr;
  double dt_ = 1.0 / 60.0;
  std::function<void()> abort_;
  bool aborted_ = false;
  size_t logMark_ = 0;  // debug-log lines before this one were seen by `expect log`
  int expectsChecked_ = 0;
  int expectsFailed_ = 0;
};

}  // namespace outpost
