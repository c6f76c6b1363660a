/*
 * On creation it settles on a camera and a valid size, builds the render target's name from them
 * and gives that name to the image as its sprite.
 */
#include "game/behaviours/RenderParticleCamera.h"

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RenderTextureName.h"

namespace outpost {

void RenderParticleCamera::OnCreate() {
  Entity* camera = particlesCamera ? particlesCamera.get() : GetEntity();
  // Written back so that the field names the camera in use even when it was left empty.
  particlesCamera = camera;
  // A list without exactly two entries becomes 0 x 0 and so fails the range check below.
  int w = imageResolution.size() == 2 ? imageResolution[0] : 0;
  int h = imageResolution.size() == 2 ? imageResolution[1] : 0;
  if (w < 1 || h < 1 || w > kLargestSide || h > kLargestSide) {
    GetEngine().LogOnce("RenderParticleCamera.imageResolution/" + GetEntity()->Path(),
                        "RenderParticleCamera.imageResolution: " + GetEntity()->Path() +
                            " needs two sizes of 1.." + std::to_string(kLargestSide) + " pixels; 256 x 256 used");
    // One bad side replaces both: {5000, 128} becomes 256 x 256, not 4096 x 128.
    w = h = 256;
  }
  renderTexture = RenderTextureName(camera->Path(), w, h, 32);
  if (Image* image = targetImage.get())
    image->SetSprite(renderTexture);
  else
    GetEngine().LogOnce("RenderParticleCamera.targetImage/" + GetEntity()->Path(),
                        "RenderParticleCamera.targetImage: none on " + GetEntity()->Path() + "; the particles show nowhere");
}

void RenderParticleCamera::Reflect(ClassBuilder<RenderParticleCamera>& c) {
  c.Field("particlesCamera", &RenderParticleCamera::particlesCamera);
  c.Field("imageResolution", &RenderParticleCamera::imageResolution);
  c.Field("targetImage", &RenderParticleCamera::targetImage);
  c.State("renderTexture", &RenderParticleCamera::renderTexture);
}

}  // namespace outpost
