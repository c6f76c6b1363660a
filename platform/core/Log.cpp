#include "platform/core/Log.h"

namespace outpost {

Log::~Log() {
  if (file_) std::fclose(file_);
}

void Log::Write(std::string_view line) {
  lines_.emplace_back(line);
  if (echo_) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (file_) {
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
  }
}

bool Log::SetFile(const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

std::vector<std::string> Log::TakeUnread() {
  std::vector<std::string> out(lines_.begin() + static_cast<std::ptrdiff_t>(readMark_), lines_.end());
  readMark_ = lines_.size();
  return out;
}

Log& DebugLog() {
  // The process's debug output, like standard error: tests and `expect log` read only the
  // lines written after their own mark.
  // output device: no rule of the engine or the game reads it
  static Log log;
  return log;
}

void LogLine(std::string_view line) { DebugLog().Write(line); }

}  // namespace outpost
