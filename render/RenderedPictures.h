#pragma once
// Pictures of the interface that the renderer draws rather than reads from a file: each
// character's portrait, drawn from its model ("character_<n>", the character screen's
// numbers), and what a camera of the scene sees, for an Image whose sprite names a camera's
// picture (platform/ui/RenderTextureName.h). Before the widgets are drawn, the Images shown
// this frame are looked at and their pictures made: a portrait once for its size and kept
// while its scene is the active one (its look never changes; a level has no use for them), a
// camera's picture every frame it shows (what it sees moves) and let go when it is no longer
// shown.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/RenderTextureName.h"
#include "render/CharacterModels.h"
#include "render/SpriteImages.h"
#include "render/TextureTarget.h"

namespace outpost {
class Engine;
class Entity;
class Image;
}  // namespace outpost

namespace outpost::render {

class SceneRenderer;

class RenderedPictures {
 public:
  static constexpr const char* kPortraitPrefix = "character_";
  static constexpr int kLargestPortrait = 1024;  // px a side

  // The character a portrait sprite shows; none for any other name.
  static std::optional<CharacterKind> PortraitOf(const std::string& sprite);

  // Makes the pictures the shown Images need, for a window of `width`×`height` px.
  void Prepare(Engine& engine, SceneRenderer& scene, int width, int height);
  // The picture made for a sprite name, or nullptr.
  const SpriteTexture* Find(const std::string& sprite) const;
  bool Empty() const { return made_.empty(); }

  // How many times a portrait has been drawn (it is drawn once for each size it is shown at).
  uint64_t PortraitsDrawn() const { return portraitsDrawn_; }
  // The pixels of a made picture (tests); empty when there is none.
  PixelImage Read(const std::string& sprite) const;

 private:
  struct Made {
    TextureTarget target;
    SpriteTexture texture;
    uint64_t shownFrame = 0;  // the last Prepare call it was shown in
    bool portrait = false;
    CameraPictureName camera;  // a camera's picture: what its name says
    Ref<Entity> eye;           // the camera's object, once found
    bool missing = false;      // no camera at that path when last looked for (logged once)
  };
  std::unordered_map<std::string, Made> made_;
  const void* scene_ = nullptr;  // the active scene the portraits were kept for
  std::vector<Image*> images_;
  uint64_t frame_ = 0;
  uint64_t portraitsDrawn_ = 0;
};

}  // namespace outpost::render
