/*
 * Queues console lines and runs them in order, holding them back while a wait lasts. Each Pump
 * continues from the first line not yet run until a line sets a wait, by time or by drawn frames;
 * FrameDrawn counts the frames down between calls. Only a runner built from a script's text stops
 * at an error.
 */
#include "app/window/WindowScript.h"

#include <sstream>

#include "platform/console/Console.h"
#include "platform/console/ConsoleText.h"

namespace outpost::window {

WindowScript::WindowScript(std::string_view text, std::string name) : name_(std::move(name)), interactive_(false) {
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) lines_.push_back({line, ++number});
}

void WindowScript::Append(std::string line) { lines_.push_back({std::move(line), ++appended_}); }

int WindowScript::Pump(Console& console, double now) {
  int worst = Console::kOk;
  while (!stopped_ && !Waiting(now) && next_ < lines_.size()) {
    const Line& line = lines_[next_++];
    std::string where = name_ + ":" + std::to_string(line.number);
    std::string_view rest = console::Trim(line.text);
    std::string word;
    std::string_view args = rest;
    console::TakeWord(args, word);
    args = console::Trim(args);
    if (word == "wait") {
      // Real time here; a bad argument goes to the console for its usual message.
      if (auto s = console::ParseNumber(args); s && *s >= 0 && *s < 1e7) {
        // Counted from this call's `now`: at 10.0, "wait 2" holds later lines until a Pump at 12.0
        // or after.
        waitUntil_ = now + *s;
        continue;
      }
    } else if (word == "frames") {
      if (auto n = console::ParseInteger(args); n && *n >= 0 && *n <= 100'000'000) {
        waitFrames_ = *n;
        continue;
      }
    }
    int status = console.RunLine(line.text, where);
    if (status == Console::kError) {
      worst = Console::kError;
      status_ = Console::kError;
      stopped_ = !interactive_;
    } else if (status == Console::kExpectFailed) {
      // `worst` covers this call and `status_` the runner's whole life; in both, an error outranks
      // a failed expect.
      if (worst == Console::kOk) worst = status;
      if (status_ == Console::kOk) status_ = status;
    }
  }
  return worst;
}

}  // namespace outpost::window
