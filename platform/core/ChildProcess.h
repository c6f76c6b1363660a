#pragma once
// Starting the programs the game hands something to (the browser for a link, the desktop's
// notification client) without waiting for them and without leaving zombies behind.
//
// The program runs as a grandchild: a short-lived child starts it and exits at once, is
// reaped here, and the program is adopted by the system's init, which reaps it when it ends.
// Nothing of the frame waits on the program; a game that opens a hundred links keeps no
// process entries for them.
#include <string>
#include <vector>

namespace outpost {

// Starts `argv[0]` (looked up in PATH unless it holds a '/') with `argv` as its arguments,
// never through a shell. False, with the reason in `error`, when it could not be started
// (not found, not executable, no process left).
bool StartDetached(const std::vector<std::string>& argv, std::string& error);

}  // namespace outpost
