#pragma once
// One drawn frame: the 3D pass, the widgets, then the screen overlays (the crosshair while a
// level without a crosshair of its own is in view, the touch stick while a finger holds it).
#include <memory>
#include <optional>

#include "platform/core/Math.h"
#include "render/RenderedPictures.h"
#include "render/SceneRenderer.h"
#include "render/Screenshot.h"
#include "render/UiRenderer.h"

namespace outpost {
class Engine;
}

namespace outpost::render {

// What the device input wants drawn over the game (reference px).
struct TouchOverlay {
  bool stickActive = false;
  Vec2 stickOrigin{};
  Vec2 stickKnob{};
};

class FrameRenderer {
 public:
  FrameRenderer();  // needs a current GL context
  FrameRenderer(const FrameRenderer&) = delete;  // the widgets keep a pointer to its pictures
  FrameRenderer& operator=(const FrameRenderer&) = delete;
  bool Ready() const { return scene_.Ready() && ui_.Ready(); }

  void Draw(Engine& engine, int width, int height, const TouchOverlay& overlay = {});
  // The pixels of the frame just drawn.
  PixelImage Capture() const { return ReadFramebuffer(width_, height_); }

  SceneRenderer& Scene() { return scene_; }
  UiRenderer& Ui() { return ui_; }
  RenderedPictures& Pictures() { return pictures_; }
  // The overlay's crosshair shows in a level unless a scene object has an Image of the
  // crosshair sprite (active or not): such a scene draws its own.
  bool showCrosshair = true;
  static constexpr const char* kCrosshairSprite = "crosshair";
  static bool SceneHasCrosshair(Engine& engine);
  // Quads the widgets of the last frame took (glyphs and rectangles).
  size_t LastWidgetQuads() const { return widgetQuads_; }
  size_t LastHiddenWidgets() const { return ui_.LastHiddenWidgets(); }

 private:
  SceneRenderer scene_;
  UiRenderer ui_;
  RenderedPictures pictures_;
  int width_ = 0, height_ = 0;
  size_t widgetQuads_ = 0;
};

}  // namespace outpost::render
