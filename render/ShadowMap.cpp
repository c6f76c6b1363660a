#include "render/ShadowMap.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"

namespace outpost::render {

ShadowMap::~ShadowMap() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (depth_) glDeleteTextures(1, &depth_);
}

bool ShadowMap::Ensure() {
  if (fbo_) return true;
  if (failed_) return false;
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  // Compared in the sampler, filtered: each lookup is already four samples blended.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    LogLine("Renderer: the shadow map's framebuffer is incomplete (" + std::to_string(status) + "); no shadows");
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &depth_);
    fbo_ = depth_ = 0;
    failed_ = true;
    return false;
  }
  return true;
}

void ShadowMap::Fit(Vec3 eye, Vec3 forward, Vec3 toSun) {
  Vec3 flat{forward.x, 0, forward.z};
  flat = Length(flat) > 1e-4f ? Normalized(flat) : Vec3{0, 0, 1};
  Vec3 centre = eye + flat * kAhead;
  centre.y = eye.y - 1.5f;  // about the ground under the player
  Vec3 sun = Normalized(toSun);
  // The sun's frame: looking along -toSun. The world is left-handed; GL's view mirrors z, as
  // the camera's does.
  glm::vec3 s(sun.x, sun.y, -sun.z);
  glm::vec3 up = std::fabs(s.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 mirror = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));
  glm::mat4 view = glm::lookAt(glm::vec3(0), -s, up) * mirror;
  // Snap the centre to whole texels in the sun's frame so edges do not crawl as the eye moves.
  glm::vec4 c = view * glm::vec4(centre.x, centre.y, centre.z, 1);
  const float texel = kCoverage / kSize;
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  const float half = kCoverage * 0.5f;
  // Depth from 80 m towards the sun (roofs, tall walls) to 80 m beyond the centre.
  glm::mat4 proj = glm::ortho(c.x - half, c.x + half, c.y - half, c.y + half, -c.z - 80.0f, -c.z + 80.0f);
  lightViewProj_ = proj * view;
  centre_ = centre;
}

void ShadowMap::BeginPass() {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, kSize, kSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  // Slope-scaled bias: surfaces lit at a grazing angle do not shadow themselves.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
}

void ShadowMap::EndPass() {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace outpost::render
