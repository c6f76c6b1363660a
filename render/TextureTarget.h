#pragma once
// An offscreen picture a camera draws into and the interface then shows: a colour texture
// (RGBA, 8 bits a channel) with a depth buffer of its own, made or resized on Bind. Drawn
// upside down (see SceneRenderer's views), so its first row is the picture's top, as a
// picture file's is, and widgets map it like any other.
#include "render/Gl.h"
#include "render/Screenshot.h"

namespace outpost::render {

class TextureTarget {
 public:
  TextureTarget() = default;
  ~TextureTarget();
  TextureTarget(const TextureTarget&) = delete;
  TextureTarget& operator=(const TextureTarget&) = delete;
  TextureTarget(TextureTarget&& other) noexcept;
  TextureTarget& operator=(TextureTarget&& other) noexcept;

  // Binds the target's framebuffer at `width`×`height` with a 24-bit depth buffer, or a
  // 32-bit float one when `deepDepth`; false (and the window's framebuffer bound) when the
  // size is not 1..kMaxSide or the driver refuses it, which is logged once per target.
  bool Bind(int width, int height, bool deepDepth = false);
  GLuint Texture() const { return color_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Valid() const { return fbo_ != 0; }
  // The target's pixels, top row first (a test's look at what a camera drew).
  PixelImage Read() const;
  void Release();

  static constexpr int kMaxSide = 4096;

 private:
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  bool deep_ = false;
  bool failed_ = false;
};

}  // namespace outpost::render
