/*
 * Keeps one framebuffer with colour and depth renderbuffers for drawing at a reduced size, then
 * blits its colour to framebuffer 0. Bind must return true before anything is drawn or presented,
 * because Present reads the framebuffer and size that Bind recorded. An incomplete framebuffer
 * sets failed_, and later Binds then return false without allocating.
 */
#include "render/SceneTarget.h"

#include <string>

#include "platform/core/Log.h"

namespace outpost::render {

SceneTarget::~SceneTarget() { Release(); }

void SceneTarget::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  // Zeroed names make a second Release harmless and make the next Bind allocate again; failed_ is
  // left as it is.
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

bool SceneTarget::Bind(int width, int height) {
  if (failed_ || width <= 0 || height <= 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  if (!fbo_ || width != width_ || height != height_) {
    Release();
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      LogLine("Renderer: the scaled scene framebuffer is incomplete (" + std::to_string(status) +
              "); drawing at full resolution");
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      Release();
      failed_ = true;
      return false;
    }
    // Recorded only after the completeness check, so these sizes always describe a usable
    // framebuffer.
    width_ = width;
    height_ = height;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  return true;
}

void SceneTarget::Present(int width, int height) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // At exactly half size every pixel becomes a 2x2 block: the nearest texel is as good as a
  // blend and costs a quarter of the reads.
  bool doubled = width_ * 2 == width && height_ * 2 == height;
  // Only colour is copied: GL rejects a linear blit that includes depth.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, doubled ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace outpost::render
