#pragma once
// Runs console lines in the window build one frame at a time, so the window keeps drawing:
// `wait S` passes S seconds of real time and `frames N` N drawn frames, while every other
// line runs through the console as in a headless run. A script stops at its first error;
// a failed expect is counted and the script goes on (the headless rules).
#include <string>
#include <string_view>
#include <vector>

namespace outpost {
class Console;
}

namespace outpost::window {

class WindowScript {
 public:
  // An interactive runner (the in-window console): an error does not stop later lines.
  WindowScript() = default;
  WindowScript(std::string_view text, std::string name);
  // Adds a line at the end (the in-window console).
  void Append(std::string line);

  // Runs lines until one waits or the lines run out. `now` is real time, seconds. Returns
  // the status of the lines run (the console's kOk / kExpectFailed / kError).
  int Pump(Console& console, double now);
  // Counts a drawn frame (for `frames N`).
  void FrameDrawn() {
    if (waitFrames_ > 0) --waitFrames_;
  }
  bool Waiting(double now) const { return waitFrames_ > 0 || now < waitUntil_; }
  // Every line has run and its waits are over, or an error stopped the script.
  bool Finished(double now) const { return stopped_ || (next_ >= lines_.size() && !Waiting(now)); }
  bool Stopped() const { return stopped_; }  // ended by an error
  int Status() const { return status_; }
  const std::string& Name() const { return name_; }

 private:
  struct Line {
    std::string text;
    int number;
  };
  std::vector<Line> lines_;
  size_t next_ = 0;
  std::string name_ = "console";
  double waitUntil_ = 0;
  long long waitFrames_ = 0;
  bool stopped_ = false;
  int status_ = 0;
  int appended_ = 0;
  bool interactive_ = true;
};

}  // namespace outpost::window
