#pragma once
// Where the 3D pass draws when it runs below the window's resolution: a colour and depth
// framebuffer of the scaled size, stretched onto the window (bilinear) before the interface is
// drawn over it at full resolution. At full scale the pass draws straight into the window and
// this holds nothing.
#include "render/Gl.h"

namespace outpost::render {

class SceneTarget {
 public:
  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  // Binds a framebuffer of `width`×`height` (made or resized as needed); false (and the
  // window's framebuffer bound) when the driver refuses it.
  bool Bind(int width, int height);
  // Stretches what was drawn onto the window's framebuffer of `width`×`height` and binds it.
  void Present(int width, int height);
  // Frees the framebuffer (the pass is back at full scale).
  void Release();

 private:
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  bool failed_ = false;
};

}  // namespace outpost::render
