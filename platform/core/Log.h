#pragma once
// The debug log: diagnostic lines of the engine and the game. Lines go to standard error
// (headless runs) and, when a file is set, to that file. The console's `expect log` reads
// the lines written since its previous check.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace outpost {

class Log {
 public:
  Log() = default;
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void Write(std::string_view line);

  void SetEchoToStderr(bool on) { echo_ = on; }
  // Opens (truncating) a file that receives every later line. Returns false when it cannot be opened.
  bool SetFile(const std::string& path);

  // Lines written since the last call, and marks them read.
  std::vector<std::string> TakeUnread();
  // Every line written in this run, for tests.
  const std::vector<std::string>& Lines() const { return lines_; }
  // Drops the lines kept so far, for a process that runs many engines one after another (a
  // fuzz harness runs millions): a mark taken before reads as past the end afterwards.
  void Forget() {
    lines_.clear();
    lines_.shrink_to_fit();
    readMark_ = 0;
  }

 private:
  std::vector<std::string> lines_;
  size_t readMark_ = 0;
  bool echo_ = true;
  std::FILE* file_ = nullptr;
};

// The process-wide log. The engine sets it up from the command line; tests may silence it.
Log& DebugLog();

// Convenience: DebugLog().Write(line).
void LogLine(std::string_view line);

}  // namespace outpost
