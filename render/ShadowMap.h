#pragma once
// The sun's shadow map: depth seen from the sun over a square of the play area in front of the
// camera, redrawn every frame (soldiers and dropped guns move). The square follows the camera
// in whole texels, so shadow edges stand still while the player turns and walks. 16-bit
// depth, 1024 texels a side over 70 m: about 7 cm a texel, softened by filtered samples in the
// lit shader.
#include <glm/glm.hpp>

#include "platform/core/Math.h"
#include "render/Gl.h"

namespace outpost::render {

class ShadowMap {
 public:
  static constexpr int kSize = 1024;          // texels a side
  static constexpr float kCoverage = 70.0f;   // metres a side
  static constexpr float kAhead = 24.0f;      // metres the square's centre lies ahead of the eye

  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Makes the depth texture on first use; false when the driver refuses the framebuffer.
  bool Ensure();
  // The sun's view and projection for this frame. `toSun` points at the sun.
  void Fit(Vec3 eye, Vec3 forward, Vec3 toSun);
  const glm::mat4& LightViewProj() const { return lightViewProj_; }
  // World position of the square's centre and its half side: casters outside are skipped.
  Vec3 Centre() const { return centre_; }
  float Radius() const { return kCoverage * 0.75f; }  // a circle round the square, with height

  void BeginPass();  // binds the framebuffer, clears depth, sets the viewport and polygon offset
  void EndPass();
  GLuint Texture() const { return depth_; }

 private:
  GLuint fbo_ = 0, depth_ = 0;
  bool failed_ = false;
  glm::mat4 lightViewProj_{1.0f};
  Vec3 centre_{};
};

}  // namespace outpost::render
