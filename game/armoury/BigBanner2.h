#pragma once
// Hides the ad service's big banner whenever its panel is enabled (a panel that must not be
// covered).
#include "platform/core/Registry.h"

namespace outpost {

class BigBanner2 : public Component {
 public:
  void OnEnable() override;
};

}  // namespace outpost
