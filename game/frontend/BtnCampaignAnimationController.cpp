/*
 * Swaps pictures back and forth on two images. Both public methods hand Flip an image and a pair
 * of indexes into one shared list, and Flip picks the next picture from the one showing, so no
 * flag is kept that could fall out of step.
 */
#include "game/frontend/BtnCampaignAnimationController.h"

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace outpost {

void BtnCampaignAnimationController::Flip(Image* image, size_t first, size_t second, const char* what) {
  // Checking the higher index covers both, as the callers pass the lower one first. With three
  // pictures the upper pair still flips, while the lower pair logs that it needs 4.
  if (second >= images.size()) {
    LogLine(std::string("BtnCampaignAnimationController.images: needs ") + std::to_string(second + 1) +
            " pictures, has " + std::to_string(images.size()) + "; " + what + " not flipped");
    return;
  }
  if (!image) {
    LogLine(std::string("BtnCampaignAnimationController: no picture to flip for ") + what);
    return;
  }
  image->SetSprite(image->sprite == images[first] ? images[second] : images[first]);
}

void BtnCampaignAnimationController::UpperImages() {
  // Uses the Image on the button's own object; a missing button gives null, which Flip logs and
  // skips.
  Image* img = uppperButtonImage && uppperButtonImage->GetEntity() ? uppperButtonImage->GetEntity()->GetComponent<Image>()
                                                                   : nullptr;
  Flip(img, 0, 1, "uppperButtonImage");
}

void BtnCampaignAnimationController::LowerImages() { Flip(lowerImage.get(), 2, 3, "lowerImage"); }

void BtnCampaignAnimationController::Reflect(ClassBuilder<BtnCampaignAnimationController>& c) {
  c.Field("images", &BtnCampaignAnimationController::images);
  c.Field("uppperButtonImage", &BtnCampaignAnimationController::uppperButtonImage);
  c.Field("lowerImage", &BtnCampaignAnimationController::lowerImage);
  c.Op("UpperImages", &BtnCampaignAnimationController::UpperImages);
  c.Op("LowerImages", &BtnCampaignAnimationController::LowerImages);
}

}  // namespace outpost
