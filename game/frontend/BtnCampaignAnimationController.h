#pragma once
// Flips the pictures of the campaign button; called by the button's animation events.
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class Button;
class Image;

class BtnCampaignAnimationController : public Component {
 public:
  std::vector<std::string> images;  // four pictures: [0]/[1] upper button, [2]/[3] lower image
  Ref<Button> uppperButtonImage;    // button whose picture flips (name kept as scene data has it)
  Ref<Image> lowerImage;            // image whose picture flips

  // Upper button: the second picture if it shows the first, else the first.
  void UpperImages();
  // Lower image: the fourth picture if it shows the third, else the third.
  void LowerImages();

  static void Reflect(ClassBuilder<BtnCampaignAnimationController>& c);

 private:
  void Flip(Image* image, size_t first, size_t second, const char* what);
};

}  // namespace outpost
