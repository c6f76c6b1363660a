/*
 * Owns a framebuffer with a colour texture and a depth renderbuffer, built on the first Bind and
 * kept until the size or depth format changes. The caller binds, draws, then samples the texture
 * or copies it out with Read. Creating and deleting the objects needs the GL context current, and
 * a target that once failed to build stays refused.
 */
#include "render/TextureTarget.h"

#include <string>
#include <utility>

#include "platform/core/Log.h"

namespace outpost::render {

TextureTarget::~TextureTarget() { Release(); }

// The members' initialisers have already zeroed the handles, so the Release inside the assignment
// deletes nothing here.
TextureTarget::TextureTarget(TextureTarget&& other) noexcept { *this = std::move(other); }

TextureTarget& TextureTarget::operator=(TextureTarget&& other) noexcept {
  if (this != &other) {
    Release();
    // The source's handles become 0, so its destructor cannot delete objects this target now owns.
    fbo_ = std::exchange(other.fbo_, 0);
    color_ = std::exchange(other.color_, 0);
    depth_ = std::exchange(other.depth_, 0);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    deep_ = other.deep_;
    failed_ = other.failed_;
  }
  return *this;
}

// Zeroed handles make a second call do nothing. `failed_` is left alone, so releasing a refused
// target does not make Bind try again.
void TextureTarget::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

bool TextureTarget::Bind(int width, int height, bool deepDepth) {
  if (failed_ || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  // With the same size and depth format the objects are reused and still hold the last picture;
  // nothing here clears them.
  if (!fbo_ || width != width_ || height != height_ || deepDepth != deep_) {
    Release();
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, deepDepth ? GL_DEPTH_COMPONENT32F : GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      LogLine("Renderer: an offscreen picture's framebuffer is incomplete (" + std::to_string(status) + ", " +
              std::to_string(width) + "x" + std::to_string(height) + "); it stays empty");
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      Release();
      failed_ = true;
      return false;
    }
    width_ = width;
    height_ = height;
    deep_ = deepDepth;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width_, height_);
  return true;
}

PixelImage TextureTarget::Read() const {
  PixelImage img;
  if (!fbo_) return img;
  img.width = width_;
  img.height = height_;
  img.rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  // Only the read binding is changed and then put back, so a caller in the middle of drawing keeps
  // its draw target.
  GLint previous = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Drawn upside down: GL's first row is already the picture's top.
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
  return img;
}

}  // namespace outpost::render
