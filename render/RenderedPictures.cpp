/*
 * Keeps a cache, keyed by sprite name, of the pictures that the renderer draws for shown Images.
 * Prepare runs once a frame before the widgets are drawn: it walks the enabled Images, decides
 * from each name whether it is a portrait or a camera's picture, draws what is needed into the
 * entry's own target and drops entries no longer wanted. Find and Read then only look into that
 * cache, so they give what the last Prepare left there.
 */
#include "render/RenderedPictures.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RenderTextureName.h"
#include "platform/ui/UiRect.h"
#include "render/SceneRenderer.h"
#include "render/UiViewport.h"

namespace outpost::render {

std::optional<CharacterKind> RenderedPictures::PortraitOf(const std::string& sprite) {
  const std::string prefix = kPortraitPrefix;
  // Exactly one character may follow the prefix: "character_3" has 10 + 1 characters and passes,
  // while "character_12" is refused by its length.
  if (sprite.size() != prefix.size() + 1 || sprite.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  const int n = sprite.back() - '0';
  if (n < 0 || n >= kHeroCount) return std::nullopt;
  return HeroKind(n);
}

void RenderedPictures::Prepare(Engine& engine, SceneRenderer& scene, int width, int height) {
  ++frame_;
  // Another scene: the portraits of the last one are let go (the menu's are drawn again, once,
  // when the player comes back to it).
  const void* active = engine.Scenes().ActiveScene();
  if (active != scene_) {
    scene_ = active;
    // Only portraits go here. Camera pictures are swept at the end by the frame they were last
    // shown in.
    std::erase_if(made_, [](const auto& kv) { return kv.second.portrait; });
  }
  const UiViewport view = UiViewport::Fit(static_cast<float>(width), static_cast<float>(height));
  images_.clear();
  engine.Objects().FindComponents<Image>(images_);
  for (Image* image : images_) {
    if (!image->Enabled() || image->sprite.empty() || !image->GetEntity() || !image->GetEntity()->ActiveInHierarchy())
      continue;
    const std::string& name = image->sprite;
    const std::optional<CharacterKind> hero = PortraitOf(name);
    auto found = made_.find(name);
    if (found != made_.end() && found->second.shownFrame == frame_) continue;  // already made this frame
    // A camera's picture seen before keeps what its name says; a new name is read once.
    CameraPictureName picture;
    if (!hero && found == made_.end() && !ParseRenderTextureName(name, picture)) continue;

    if (hero) {
      // As many pixels as the widget covers in the window, so the portrait is sharp.
      const UiRect* rect = image->GetEntity()->GetComponent<UiRect>();
      const ScreenRectPx r = rect ? rect->ScreenRect() : ScreenRectPx{0, 0, 256, 256};
      // Turns interface units into window pixels: 100 units at a scale of 1.5 give 150 px. A side
      // that is not finite counts as 0 and so becomes the minimum of 16.
      auto side = [&](float v) {
        float px = std::isfinite(v) ? v * view.scale : 0.0f;
        return std::clamp(static_cast<int>(std::lround(px)), 16, kLargestPortrait);
      };
      const int w = side(r.w), h = side(r.h);
      Made& m = made_[name];
      m.portrait = true;
      m.shownFrame = frame_;
      // A changed size falls through and draws the portrait again into the same target, so a
      // window resize costs one redraw for each portrait shown.
      if (m.target.Valid() && m.target.Width() == w && m.target.Height() == h) continue;  // kept
      if (scene.DrawPortrait(engine, *hero, m.target, w, h)) {
        ++portraitsDrawn_;
        m.texture = {m.target.Texture(), w, h, false};
      } else {
        m.texture = {};
      }
      continue;
    }

    if (found == made_.end()) {
      found = made_.emplace(name, Made{}).first;
      found->second.camera = std::move(picture);
    }
    Made& m = found->second;
    m.shownFrame = frame_;
    const CameraPictureName& camera = m.camera;
    // The path is searched only while the reference is empty, and the first loaded scene that has
    // the path wins.
    if (!m.eye)
      for (Scene* s : engine.Scenes().LoadedScenes())
        if (Entity* at = s->FindPath(camera.cameraPath)) {
          m.eye = at;
          break;
        }
    Entity* eye = m.eye.get();
    if (!eye || camera.width > TextureTarget::kMaxSide || camera.height > TextureTarget::kMaxSide) {
      if (!m.missing)
        engine.LogOnce("Renderer.cameraPicture/" + name,
                       "Renderer: no camera at " + camera.cameraPath + " (or a picture larger than " +
                           std::to_string(TextureTarget::kMaxSide) + " px a side) for the picture " + name +
                           "; it stays empty");
      // The flag saves building the long message again every frame the picture stays unavailable.
      m.missing = true;
      m.texture = {};
      continue;
    }
    m.missing = false;
    if (scene.DrawCameraEffects(engine, *eye, m.target, camera.width, camera.height, camera.depthBits > 24))
      m.texture = {m.target.Texture(), camera.width, camera.height, true};
    else
      m.texture = {};
  }
  // A camera's picture no longer shown gives its memory back; portraits are kept.
  std::erase_if(made_, [&](const auto& kv) { return !kv.second.portrait && kv.second.shownFrame != frame_; });
  // The pictures are drawn into textures, so the window's framebuffer and viewport are put back
  // for the drawing that follows.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
}

const SpriteTexture* RenderedPictures::Find(const std::string& sprite) const {
  auto it = made_.find(sprite);
  // The pointer leads into the map, and a later Prepare may erase or change that entry, so it
  // should not be kept from one frame to the next.
  return it != made_.end() && it->second.texture.texture ? &it->second.texture : nullptr;
}

PixelImage RenderedPictures::Read(const std::string& sprite) const {
  auto it = made_.find(sprite);
  return it != made_.end() ? it->second.target.Read() : PixelImage{};
}

}  // namespace outpost::render
