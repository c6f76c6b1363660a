#include "render/RenderWindow.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "render/Gl.h"

namespace outpost::render {

std::unique_ptr<RenderWindow> RenderWindow::Open(const WindowSettings& settings, std::string& error) {
  if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no video device: ") + SDL_GetError();
    return nullptr;
  }
  // One extra hold on the GL library for the process's life: SDL unloads it with the last
  // GL window otherwise, and a window closed and opened again (tests) would reload the
  // driver; the sanitizer's leak report also needs the driver still loaded to name it.
  static bool glHeld = false;
  if (!glHeld) glHeld = SDL_GL_LoadLibrary(nullptr) == 0;
#ifdef __EMSCRIPTEN__
  // WebGL2: OpenGL ES 3.0 in the page's canvas.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::unique_ptr<RenderWindow> w(new RenderWindow());
  w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                settings.width, settings.height, flags);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // Adaptive vsync first (a late frame tears instead of waiting a whole refresh).
  if (settings.vsync) {
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  w->fullscreen_ = settings.fullscreen;
  return w;
}

RenderWindow::~RenderWindow() {
  if (drawn_) glDeleteSync(static_cast<GLsync>(drawn_));
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

void RenderWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void RenderWindow::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    fullscreen_ = on;
  else
    LogLine(std::string("Window: cannot switch full screen: ") + SDL_GetError());
}

void RenderWindow::Swap() {
  SDL_GL_SwapWindow(window_);
#ifndef __EMSCRIPTEN__
  // The browser paces the frames itself, and WebGL allows no waiting on a fence: there,
  // nothing is kept to wait for.
  if (drawn_) glDeleteSync(static_cast<GLsync>(drawn_));
  drawn_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
}

void RenderWindow::WaitForLastFrame() {
  if (!drawn_) return;
  // A second at most: a driver that never signals must not freeze the game.
  glClientWaitSync(static_cast<GLsync>(drawn_), GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
  glDeleteSync(static_cast<GLsync>(drawn_));
  drawn_ = nullptr;
}

}  // namespace outpost::render
