#pragma once
// The desktop window with its OpenGL 3.3 core context (SDL2). Landscape phone size by
// default; resizable; vsync on unless asked otherwise.
#include <memory>
#include <string>

struct SDL_Window;

namespace outpost::render {

struct WindowSettings {
  std::string title = "Outpost Strike";
  int width = 1280;   // pixels
  int height = 720;   // pixels
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;  // tests: draw without showing anything
};

class RenderWindow {
 public:
  // Opens the window and its context; nullptr (with `error` set) when no GL 3.3 core
  // context can be made (no display, no driver).
  static std::unique_ptr<RenderWindow> Open(const WindowSettings& settings, std::string& error);
  ~RenderWindow();
  RenderWindow(const RenderWindow&) = delete;
  RenderWindow& operator=(const RenderWindow&) = delete;

  SDL_Window* Handle() const { return window_; }
  void* Context() const { return context_; }
  // The drawable size in pixels (differs from the window size on high-density screens).
  void DrawableSize(int& width, int& height) const;
  void SetFullscreen(bool on);
  bool Fullscreen() const { return fullscreen_; }
  void Swap();
  // Waits until the frame last swapped is drawn. A software rasteriser queues frames: each one
  // waiting holds its binned triangles (tens of MB at 1280×720), so the window loop waits for
  // the last frame after the game's step and before it draws the next one.
  void WaitForLastFrame();

 private:
  RenderWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  void* drawn_ = nullptr;  // GLsync of the last swap
};

}  // namespace outpost::render
