#pragma once
// A picture with a tint and a fill amount (health bars, progress bars, radial timers).
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace outpost {

enum class ImageFillMethod { None, Horizontal, Vertical, Radial };
inline constexpr const char* kImageFillMethodNames[] = {"none", "horizontal", "vertical", "radial"};
template <>
struct EnumNames<ImageFillMethod> {
  static constexpr const char* const* names = kImageFillMethodNames;
  static constexpr int count = 4;
};

class Image : public Component {
 public:
  void OnCreate() override;

  std::string sprite;                            // picture name; empty draws a plain rectangle
  Color color{1, 1, 1, 1};                       // tint
  float fillAmount = 1;                          // 0..1, shown part of the picture
  ImageFillMethod fillMethod = ImageFillMethod::None;
  bool raycastTarget = true;                     // takes pointer presses (and blocks those below)

  // Holds the amount within 0..1; a value that is not a number is logged and ignored.
  void SetFillAmount(float amount);
  void SetSprite(std::string name) { sprite = std::move(name); }

  static void Reflect(ClassBuilder<Image>& c);
};

}  // namespace outpost
