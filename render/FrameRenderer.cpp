#include "render/FrameRenderer.h"

#include "platform/core/SceneBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace outpost::render {

// The renderer reads level geometry from scene files; the physics module, installed with the
// platform's, lets scenes carry that section.
FrameRenderer::FrameRenderer() { ui_.UseRenderedPictures(&pictures_); }

bool FrameRenderer::SceneHasCrosshair(Engine& engine) {
  // A scene with its own crosshair picture shows and hides it itself (the result screens
  // hide it): then the overlay's would be a second one that never goes away.
  for (const Image* image : engine.Objects().FindComponents<Image>(true))
    if (image->sprite == kCrosshairSprite) return true;
  return false;
}

void FrameRenderer::Draw(Engine& engine, int width, int height, const TouchOverlay& overlay) {
  width_ = width;
  height_ = height;
  scene_.Draw(engine, width, height);
  pictures_.Prepare(engine, scene_, width, height);
  ui_.Draw(engine, width, height);
  widgetQuads_ = ui_.LastQuadCount();
  ui_.Begin(width, height, UiViewport::Of(engine.Get<UiScreen>()));
  if (showCrosshair && scene_.LastStats().inLevel && !SceneHasCrosshair(engine)) {
    Vec2 c = engine.Get<UiScreen>().Screen().Center();  // the view's centre
    Color ink{1, 1, 1, 0.85f};
    // Four short ticks around a clear centre, 2 reference px thick.
    ui_.Rect({c.x - 14, c.y - 1, 9, 2}, ink);
    ui_.Rect({c.x + 5, c.y - 1, 9, 2}, ink);
    ui_.Rect({c.x - 1, c.y - 14, 2, 9}, ink);
    ui_.Rect({c.x - 1, c.y + 5, 2, 9}, ink);
  }
  if (float hit = scene_.LastStats().hitMarker; hit > 0 && scene_.LastStats().inLevel) {
    // A bullet landed on someone: four short diagonal strokes round the crosshair, fading.
    Vec2 c = engine.Get<UiScreen>().Screen().Center();  // the view's centre
    Color ink{1, 0.95f, 0.85f, 0.95f * hit};
    for (int sx : {-1, 1})
      for (int sy : {-1, 1})
        for (int step = 0; step < 5; ++step) {
          float d = 9 + 2.2f * static_cast<float>(step);
          ui_.Rect({c.x + static_cast<float>(sx) * d - 1.5f, c.y + static_cast<float>(sy) * d - 1.5f, 3, 3}, ink);
        }
  }
  if (overlay.stickActive) {
    ui_.Rect({overlay.stickOrigin.x - 70, overlay.stickOrigin.y - 70, 140, 140}, {1, 1, 1, 0.12f});
    ui_.Rect({overlay.stickKnob.x - 28, overlay.stickKnob.y - 28, 56, 56}, {1, 1, 1, 0.35f});
  }
  ui_.End();
}

}  // namespace outpost::render
