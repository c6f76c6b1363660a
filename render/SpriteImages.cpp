/*
 * Loads sprite pictures from a folder on first request and keeps them as mipmapped GL textures,
 * cached by name. Find checks the name, decodes the PNG through LoadPicture and uploads it;
 * failures are cached too, so a missing or broken file is tried once until the cache is cleared.
 * Changing the folder empties the cache. Find and Clear issue GL calls, so they need the context
 * current.
 */
#include "render/SpriteImages.h"

#include <stb_image.h>  // the implementation comes with Debian's libstb

#include <filesystem>

#include "platform/core/Log.h"
#include "render/MipChain.h"

namespace outpost::render {

bool LoadPicture(const std::string& path, Picture& out, std::string& error) {
  int w = 0, h = 0, n = 0;
  if (!stbi_info(path.c_str(), &w, &h, &n)) {
    const char* why = stbi_failure_reason();
    error = why ? why : "not a picture";
    return false;
  }
  // Checked from the header alone, before stbi_load allocates memory for the pixels.
  if (w <= 0 || h <= 0 || w > SpriteImages::kMaxSide || h > SpriteImages::kMaxSide) {
    error = "size " + std::to_string(w) + "x" + std::to_string(h) + " is outside 1.." +
            std::to_string(SpriteImages::kMaxSide);
    return false;
  }
  // The final 4 forces RGBA whatever the file holds; n still reports the file's own channel count.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    const char* why = stbi_failure_reason();
    error = why ? why : "cannot be decoded";
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return true;
}

// With no slash allowed, a name cannot point into another folder. "gun-2.b" passes; ".gun" and
// "a..b" do not.
bool SpriteImages::IsFileName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  for (char ch : name) {
    bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
              ch == '-' || ch == '.' || ch == ' ';
    if (!ok) return false;
  }
  return name.find("..") == std::string_view::npos;
}

SpriteImages::~SpriteImages() { Clear(); }

// Pointers handed out by Find are invalid after this.
void SpriteImages::Clear() {
  for (auto& [name, t] : cache_)
    if (t.texture) glDeleteTextures(1, &t.texture);
  cache_.clear();
}

void SpriteImages::SetFolder(const std::string& imageDir) {
  if (imageDir == folder_) return;
  Clear();
  folder_ = imageDir;
}

const SpriteTexture* SpriteImages::Find(const std::string& name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second.texture ? &it->second : nullptr;
  // The slot goes in before any check, so each early return below leaves texture 0 behind, which
  // the lookup above reads as a known miss.
  SpriteTexture& slot = cache_[name];  // empty: no picture, unless loaded below
  if (folder_.empty() || !IsFileName(name)) return nullptr;
  const std::string path = folder_ + "/" + name + ".png";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return nullptr;  // no picture: the flat look, quietly
  Picture picture;
  std::string error;
  if (!LoadPicture(path, picture, error)) {
    LogLine("SpriteImages: " + path + ": " + error + "; the sprite \"" + name + "\" keeps its flat look");
    return nullptr;
  }
  glGenTextures(1, &slot.texture);
  glBindTexture(GL_TEXTURE_2D, slot.texture);
  UploadMipmapped2D(picture.rgba, picture.width, picture.height);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  slot.width = picture.width;
  slot.height = picture.height;
  return &slot;
}

}  // namespace outpost::render
