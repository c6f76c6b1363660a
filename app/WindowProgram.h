#pragma once
// The game is two programs: `outpost-strike`, which runs headless (the autoplay, scripts,
// replays without a window) and links no window, GL or sound library, and
// `outpost-strike-window` beside it, the same game with the window front end. A windowed run
// of the first is handed to the second before anything else happens: it starts in the same
// process (same process id, streams and exit status) with the same arguments.
namespace outpost {

// True in the window program, which opens windows itself.
bool WindowsInThisProgram();
// Replaces this process with the window program beside this one, given `argv` unchanged.
// Returns only when that program cannot be started, after a line on standard error: the
// status to end with.
int StartWindowProgram(char** argv);

}  // namespace outpost
