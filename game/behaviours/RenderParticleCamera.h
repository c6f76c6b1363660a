#pragma once
// A camera drawing particles into a picture of the interface: the camera on its own object
// (unless one is set) draws into a render target of `imageResolution` pixels with a 32-bit
// depth buffer, named in `renderTexture`, which `targetImage` shows as its picture.
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class Image;

class RenderParticleCamera : public Component {
 public:
  void OnCreate() override;

  Ref<Entity> particlesCamera;             // the camera; empty: this object
  std::vector<int> imageResolution{256, 256};  // width, height in pixels
  Ref<Image> targetImage;

  // State: the render target's name, "rt:<camera path>:<width>x<height>:d32".
  std::string renderTexture;

  static constexpr int kLargestSide = 4096;  // pixels

  static void Reflect(ClassBuilder<RenderParticleCamera>& c);
};

}  // namespace outpost
