#pragma once
// Pictures for the Image widget's sprite names: content/images/<name>.png, decoded with stb
// and kept as GL textures, each file read once. A name without a file (or one that cannot be
// a plain file name) has no picture, and the widget keeps its flat look (SpriteStyles).
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "render/Gl.h"

namespace outpost::render {

// A decoded picture: RGBA, top row first.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

// Decodes a PNG file; false (and why in `error`) when it is missing, unreadable or larger
// than kMaxSide texels a side.
bool LoadPicture(const std::string& path, Picture& out, std::string& error);

struct SpriteTexture {
  GLuint texture = 0;
  int width = 0, height = 0;
  bool premultiplied = false;  // colour already times alpha (a camera's picture over a clear background)
};

class SpriteImages {
 public:
  static constexpr int kMaxSide = 4096;

  SpriteImages() = default;
  ~SpriteImages();
  SpriteImages(const SpriteImages&) = delete;
  SpriteImages& operator=(const SpriteImages&) = delete;

  // The pictures are read from `imageDir`; a different folder empties the cache.
  void SetFolder(const std::string& imageDir);
  // The picture of a sprite, or nullptr when it has none. Needs a current GL context.
  const SpriteTexture* Find(const std::string& name);
  // Letters, digits, '_', '-', '.' and spaces, not starting with a dot, at most 128 bytes:
  // such a name can only be a file inside the folder.
  static bool IsFileName(std::string_view name);

 private:
  void Clear();
  std::string folder_;
  // A name whose file is missing maps to an empty texture, so it is not looked for again.
  std::unordered_map<std::string, SpriteTexture> cache_;
};

}  // namespace outpost::render
