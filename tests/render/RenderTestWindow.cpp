/*
 * Opens one window on the first call and lends the same pointer, or the same failure text, to
 * every later caller.
 */
#include "tests/render/RenderTestWindow.h"

#include <SDL.h>

#include <cstdlib>

#include "render/LeakSuppressions.h"

namespace outpost::render::testing {

RenderWindow* SharedWindow(std::string& why) {
  static std::unique_ptr<RenderWindow> window;
  static std::string failure;
  static bool tried = false;
  if (!tried) {
    tried = true;
    WindowSettings settings;
    settings.hidden = true;
    settings.vsync = false;
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    // A driver named in the environment is the only one tried: "x11" gives {"x11", nullptr}.
    const char* drivers[] = {chosen ? chosen : "offscreen", chosen ? nullptr : "x11"};
    for (const char* driver : drivers) {
      if (!driver) continue;
      SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
      std::string error;
      window = RenderWindow::Open(settings, error);
      if (window) break;
      failure += std::string(driver) + ": " + error + "; ";
      // SDL reads the driver hint when video starts, so video is shut down before the next
      // driver's turn.
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
  }
  // Can be non-empty beside a valid window, when offscreen failed and x11 opened: test the
  // pointer.
  why = failure;
  return window.get();
}

}  // namespace outpost::render::testing

// Sanitizer builds: the system GL and SDL libraries' lifetime allocations are not our leaks.
extern "C" const char* __lsan_default_suppressions() { return outpost::render::kSystemLeakSuppressions; }
