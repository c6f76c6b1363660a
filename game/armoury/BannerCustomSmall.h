#pragma once
// Shows the ad service's small banner while its panel is enabled.
#include "platform/core/Registry.h"

namespace outpost {

class BannerCustomSmall : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace outpost
