#pragma once
// A script error: an unknown command, a malformed line, a path that matches no object or
// several, a widget that cannot be pressed. The line stops and the script ends with status 2.
#include <stdexcept>
#include <string>

namespace outpost {

class ConsoleError : public std::runtime_error {
 public:
  explicit ConsoleError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace outpost
