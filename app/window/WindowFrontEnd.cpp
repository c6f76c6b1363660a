#include "app/window/WindowFrontEnd.h"

#include <SDL.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/WindowProgram.h"
#include "app/window/WindowScript.h"
#include "platform/PlatformModules.h"
#include "platform/audio/AudioSystem.h"
#include "platform/console/Console.h"
#include "platform/console/ConsoleText.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScreen.h"
#include "render/ClipSynth.h"
#include "render/DebugOverlay.h"
#include "render/DeviceInput.h"
#include "render/FrameRenderer.h"
#include "render/LeakSuppressions.h"
#include "render/RenderWindow.h"
#include "render/SdlAudioBackend.h"
#include "render/UiViewport.h"

namespace outpost {

namespace {

using render::FrameRenderer;

// The running front end, for the `screenshot` console command.
class FrontEnd;
FrontEnd* g_current = nullptr;

class FrontEnd {
 public:
  FrontEnd(Engine& engine, const WindowOptions& options) : engine_(engine), options_(options) {
    // On a phone memory is short and a level is loaded once a round: its parsed file (~6 MB)
    // goes once the scene is built.
    engine_.Scenes().KeepParsedFiles(false);
  }
  ~FrontEnd() {
    if (g_current == this) g_current = nullptr;
    engine_.RemoveSystem(&synth_);
  }

  // Opens the window and loads the start scene; false (with `status`) when that fails.
  bool Start(int& status);
  // One pass of the loop: the script's lines due, one frame. False once the game is over.
  bool Step();
  // Closes the window; the script's status (0 without one).
  int Finish();
  // A driven run (a replay): the given function plays the window's frames itself.
  int Drive() {
    const int status = options_.drive([this](double dt) { return Frame(dt); });
    Finish();
    return status;
  }
  // Runs a console line as the in-window console does and returns what it printed.
  std::string Command(const std::string& line) {
    typed_.Append(line);
    typed_.Pump(*overlayConsole_, now_);
    std::string out = overlayOut_.str();
    overlayOut_.str({});
    return out;
  }
  SDL_Window* Window() const { return window_->Handle(); }
  // Draws the current state and writes it as a PNG.
  bool Screenshot(const std::string& path, std::string& error) {
    int w = 0, h = 0;
    window_->DrawableSize(w, h);
    renderer_->Draw(engine_, w, h, input_.Overlay());
    return render::WritePng(renderer_->Capture(), path, error);
  }

 private:
  bool Frame(double dt);
  void StartAudio();

  Engine& engine_;
  WindowOptions options_;
  std::unique_ptr<render::RenderWindow> window_;
  std::unique_ptr<FrameRenderer> renderer_;
  std::unique_ptr<render::DebugOverlay> overlay_;
  render::DeviceInput input_;
  render::ClipSynthSystem synth_;
  std::unique_ptr<Console> scriptConsole_;
  std::unique_ptr<Console> overlayConsole_;
  std::ostringstream overlayOut_;
  std::unique_ptr<window::WindowScript> script_;
  window::WindowScript typed_;
  bool quit_ = false;
  double now_ = 0;
  Uint64 last_ = 0;
  int status_ = 0;
};

void RegisterScreenshotCommand() {
  Console::Register("screenshot", [](Console&, std::string_view args) {
    std::string path = console::Unquote(console::Trim(args));
    if (path.empty()) throw ConsoleError("usage: screenshot FILE");
    if (!g_current) throw ConsoleError("screenshot: only the window build draws; run without --headless");
    std::string error;
    if (!g_current->Screenshot(path, error)) throw ConsoleError("screenshot: " + error);
  });
}

// Where a widget shows in the window, in the window's own units (those of mouse and touch
// positions), as [x, y, width, height] from its top-left corner: what a finger aims at.
void RegisterWindowRect() {
  Console::RegisterGet("window rect", [](Console& console, std::string_view args) {
    const std::string path(console::Unquote(console::Trim(args)));
    if (path.empty()) throw ConsoleError("usage: get window rect PATH");
    const std::string label = "window rect " + path;
    if (!g_current) throw ConsoleError("get window rect: only the window build has a window");
    auto* rect = console.ResolvePath(path).GetComponent<UiRect>();
    if (!rect) throw ConsoleError("get window rect: " + path + " has no UiRect");
    // The layout's scale is kept in drawable px (the renderer's); the window's units may be
    // fewer on a high-density screen.
    int w = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(g_current->Window(), &w, nullptr);
    SDL_GL_GetDrawableSize(g_current->Window(), &dw, &dh);
    auto view = render::UiViewport::Of(console.GetEngine().Get<UiScreen>());
    if (dw > 0) view.scale *= static_cast<float>(w) / static_cast<float>(dw);
    const ScreenRectPx r = rect->ScreenRect();
    const Vec2 topLeft = view.ToWindow({r.x, r.y});
    return ConsoleReading::Of(label, Json::array({topLeft.x, topLeft.y, r.w * view.scale, r.h * view.scale}));
  });
}

void FrontEnd::StartAudio() {
  AudioSystem& audio = engine_.Get<AudioSystem>();
  std::string error;
  if (auto device = render::SdlAudioBackend::Open(audio.Clips(), error)) {
    LogLine("Audio: playing through " + device->DriverName());
    audio.SetBackend(std::move(device));
  } else {
    LogLine("Audio: no sound device opened (" + error + "); the game runs silently");
  }
  // Clips get samples before a scene's objects start; the common ones at once.
  engine_.AddSystem(&synth_);
  render::ClipSynthSystem::AddCommonClips(engine_);
}

bool FrontEnd::Start(int& status) {
  status = Console::kError;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "outpost-strike: no video device: " << SDL_GetError() << "; try --headless\n";
    return false;
  }
  render::WindowSettings ws;
  ws.title = engine_.App().ProductName();
  ws.width = options_.width;
  ws.height = options_.height;
  ws.fullscreen = options_.fullscreen;
  ws.vsync = options_.vsync;
  std::string error;
  window_ = render::RenderWindow::Open(ws, error);
  if (!window_) {
    std::cerr << "outpost-strike: " << error << "; try --headless\n";
    return false;
  }
  renderer_ = std::make_unique<FrameRenderer>();
  if (!renderer_->Ready()) {
    std::cerr << "outpost-strike: the renderer could not start (see the log)\n";
    return false;
  }
  g_current = this;
  engine_.Get<UiScreen>().SetWindow(static_cast<float>(options_.width), static_cast<float>(options_.height),
                                    {options_.safeArea[0], options_.safeArea[1], options_.safeArea[2],
                                     options_.safeArea[3]});
  RegisterScreenshotCommand();
  RegisterWindowRect();
  engine_.App().SetLaunchBrowser(true);
  StartAudio();

  scriptConsole_ = std::make_unique<Console>(engine_, std::cout);
  overlayConsole_ = std::make_unique<Console>(engine_, overlayOut_);
  overlay_ = std::make_unique<render::DebugOverlay>(window_->Handle(), window_->Context(),
                                                    [this](const std::string& line) { return Command(line); });
  if (options_.drive) {
    // A replay plays its own frames: no start scene, no script.
    last_ = SDL_GetPerformanceCounter();
    status = status_ = Console::kOk;
    return true;
  }
  if (!scriptConsole_->LoadStartScene(options_.startScene)) return false;
  // A scene loaded before the clip system was added still gets its sounds.
  for (Scene* s : engine_.Scenes().LoadedScenes()) {
    std::vector<std::string> ignored;
    synth_.SceneLoading(engine_, *s, ignored);
  }
  if (!options_.script.empty() || !options_.screenshot.empty())
    script_ = std::make_unique<window::WindowScript>(options_.script, options_.scriptName);
  SDL_StartTextInput();
  last_ = SDL_GetPerformanceCounter();
  status = status_ = Console::kOk;
  return true;
}

bool FrontEnd::Step() {
  if (quit_) return false;
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 nowTicks = SDL_GetPerformanceCounter();
  double dt = static_cast<double>(nowTicks - last_) / frequency;
  // The lower of the command line's cap and the player's graphics choice (as last drawn). A
  // host that paces the frames itself (the browser) is never kept waiting here.
  int cap = options_.maxFps, chosen = renderer_->Scene().Quality().maxFps;
  if (chosen > 0 && (cap <= 0 || chosen < cap)) cap = chosen;
  double minFrame = cap > 0 ? 1.0 / cap : 0;
  if (dt < minFrame && !options_.hostPaced) {
    SDL_Delay(static_cast<Uint32>((minFrame - dt) * 1000.0));
    nowTicks = SDL_GetPerformanceCounter();
    dt = static_cast<double>(nowTicks - last_) / frequency;
  }
  last_ = nowTicks;
  now_ += dt;
  if (script_) {
    script_->Pump(*scriptConsole_, now_);
    if (script_->Finished(now_)) {
      status_ = script_->Status();
      if (status_ == Console::kOk && scriptConsole_->ExpectsFailed() > 0) status_ = Console::kExpectFailed;
      if (scriptConsole_->ExpectsFailed() > 0)
        std::cerr << script_->Name() << ": " << scriptConsole_->ExpectsFailed() << " of "
                  << scriptConsole_->ExpectsChecked() << " expects failed\n";
      if (!options_.screenshot.empty() && !script_->Stopped()) {
        std::string err;
        if (!Screenshot(options_.screenshot, err)) {
          std::cerr << "outpost-strike: screenshot: " << err << "\n";
          status_ = Console::kError;
        }
      }
      quit_ = true;
      return false;
    }
  }
  typed_.Pump(*overlayConsole_, now_);
  if (std::string out = overlayOut_.str(); !out.empty()) {
    overlay_->Print(out);
    overlayOut_.str({});
  }
  if (!Frame(dt)) {
    if (script_ && !script_->Finished(now_)) {
      std::cerr << "outpost-strike: the game ended before the script " << script_->Name() << " did\n";
      status_ = Console::kError;
    }
    quit_ = true;
    return false;
  }
  return true;
}

int FrontEnd::Finish() {
  const int status = status_;
  std::cout.flush();
  SDL_StopTextInput();
  input_.ReleaseMouse();
  // The overlay and the renderer free GL objects: the context must still be there.
  overlay_.reset();
  renderer_.reset();
  engine_.Get<AudioSystem>().SetBackend(nullptr);  // the silent backend again: no callback into freed state
  window_.reset();
  return status;
}

bool FrontEnd::Frame(double dt) {
  bool inLevel = renderer_->Scene().LastStats().inLevel;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    if (ev.type == SDL_QUIT) return false;
    if (overlay_->Handle(ev)) {
      if (overlay_->Visible()) input_.ReleaseMouse();
      continue;
    }
    if (ev.type == SDL_KEYDOWN && ev.key.keysym.scancode == SDL_SCANCODE_F11 && !ev.key.repeat) {
      window_->SetFullscreen(!window_->Fullscreen());
      continue;
    }
    if (ev.type == SDL_APP_WILLENTERBACKGROUND) engine_.SetApplicationPaused(true);
    if (ev.type == SDL_APP_DIDENTERFOREGROUND) engine_.SetApplicationPaused(false);
    input_.Handle(engine_, window_->Handle(), ev, inLevel);
  }
  input_.Update(engine_, static_cast<float>(dt), inLevel);
  engine_.RunFrame(dt);
  if (engine_.App().QuitRequested()) return false;
  int w = 0, h = 0;
  window_->DrawableSize(w, h);
  window_->WaitForLastFrame();
  renderer_->Draw(engine_, w, h, input_.Overlay());
  overlay_->Draw(engine_, w, h);
  window_->Swap();
  if (script_) script_->FrameDrawn();
  return true;
}

}  // namespace

bool WindowsInThisProgram() { return true; }

int RunWindowed(Engine& engine, const WindowOptions& options) {
  // Input and audio are the engine's modules; the front end only feeds and plays them.
  InstallPlatformModules(engine);  // once per engine; a second call does nothing
  // SDL stays initialised until the process ends: shutting it down unloads the GL driver,
  // and the leak checker of sanitizer builds could then no longer tell the driver's
  // lifetime allocations (suppressed by module) from ours.
  FrontEnd front(engine, options);
  int status = Console::kOk;
  if (!front.Start(status)) return status;
  if (options.drive) return front.Drive();
  while (front.Step()) {
  }
  return front.Finish();
}

struct WindowLoop::Impl {
  explicit Impl(Engine& engine, const WindowOptions& options) : front(engine, options) {}
  FrontEnd front;
  bool open = false;
};

WindowLoop::WindowLoop(Engine& engine, const WindowOptions& options) {
  InstallPlatformModules(engine);
  impl_ = std::make_unique<Impl>(engine, options);
}

WindowLoop::~WindowLoop() {
  if (impl_ && impl_->open) impl_->front.Finish();
}

bool WindowLoop::Start(int& status) { return impl_->open = impl_->front.Start(status); }

bool WindowLoop::Step() { return impl_->open && impl_->front.Step(); }

int WindowLoop::Finish() {
  if (!impl_->open) return Console::kError;
  impl_->open = false;
  return impl_->front.Finish();
}

std::string WindowLoop::Command(const std::string& line) { return impl_->open ? impl_->front.Command(line) : ""; }

}  // namespace outpost

// Sanitizer builds: the system GL and SDL libraries' lifetime allocations are not our leaks.
extern "C" const char* __lsan_default_suppressions() { return outpost::render::kSystemLeakSuppressions; }
