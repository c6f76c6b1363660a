#pragma once
// The desktop game: a window that draws the scenes and the widgets, takes touch, mouse,
// keyboard and gamepad input, and plays sound, over the same engine a headless run uses.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace outpost {
class Engine;
}

namespace outpost {

struct WindowOptions {
  int width = 1280;   // window px: a landscape phone by default
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  int maxFps = 240;                  // frame-time cap: a frame takes at least 1/maxFps s
  std::string startScene;            // empty: build index 0
  std::string script;                // console lines run in real time; empty: none
  std::string scriptName = "script";
  std::string screenshot;            // PNG written when the script ends (then the game ends)
  // The display's cut-outs to keep the controls out of, window px (left, top, right,
  // bottom): a phone's notch and gesture bar, tried on the desktop.
  float safeArea[4] = {0, 0, 0, 0};
  // When set, the window's frames are this function's: it is given the window's one frame
  // (events, RunFrame of the given real seconds, drawing) and returns the status; no start
  // scene is loaded and no script runs (a replay plays its own frames).
  std::function<int(const std::function<bool(double seconds)>& frame)> drive;
  bool hostPaced = false;            // the host calls each frame at its own pace: never wait for the cap
};

// Takes the window build's own options out of `args` (--screenshot FILE, --fullscreen,
// --no-vsync, --size WxH, --max-fps N, --safe-area L,T,R,B) and leaves the rest. False and why in `error` for a
// bad value.
bool TakeWindowOptions(std::vector<std::string>& args, WindowOptions& out, std::string& error);
std::string WindowUsage();

// Runs the game in a window until it is closed, the game quits, or the script ends. Loads
// the start scene itself. Returns the script's status (0 without a script), or 2 when no
// window can be opened.
int RunWindowed(Engine& engine, const WindowOptions& options);

// The same game one frame at a time, for a host that drives the frames (the browser calls
// Step from its animation frames). The engine must outlive the loop.
class WindowLoop {
 public:
  WindowLoop(Engine& engine, const WindowOptions& options);
  ~WindowLoop();
  WindowLoop(const WindowLoop&) = delete;
  WindowLoop& operator=(const WindowLoop&) = delete;

  // Opens the window and loads the start scene; false, with the status, when that fails.
  bool Start(int& status);
  // One frame (and the script's lines due); false once the game is over.
  bool Step();
  // Closes the window and returns the script's status.
  int Finish();
  // Runs a console line as the in-window console does; what it printed.
  std::string Command(const std::string& line);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace outpost
