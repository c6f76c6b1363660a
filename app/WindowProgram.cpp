#include "app/WindowProgram.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "platform/console/Console.h"

namespace outpost {

int StartWindowProgram(char** argv) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Beside this program, links resolved (a link in /usr/games to the real binary still finds
  // the window program beside the real one).
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  const std::string program = ((ec ? fs::path(argv[0]) : self).parent_path() / "outpost-strike-window").string();
  execv(program.c_str(), argv);
  std::cerr << "outpost-strike: the window build (" << program << ") cannot be started: " << std::strerror(errno)
            << "; --headless runs without a window\n";
  return Console::kError;
}

}  // namespace outpost
