// The headless program's side of the window: it opens none. main hands every windowed run to
// the window program before an engine exists (app/WindowProgram.h), so RunWindowed is never
// reached here; if it were, it would say so rather than pretend to open a window.
#include "app/WindowProgram.h"
#include "app/window/WindowFrontEnd.h"
#include "platform/console/Console.h"
#include "platform/core/Log.h"

namespace outpost {

bool WindowsInThisProgram() { return false; }

int RunWindowed(Engine&, const WindowOptions&) {
  LogLine("outpost-strike: this program runs headless; windows are the window program's (outpost-strike-window)");
  return Console::kError;
}

}  // namespace outpost
