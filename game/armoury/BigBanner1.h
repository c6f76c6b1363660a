#pragma once
// Shows the ad service's big banner while its panel is enabled.
#include "platform/core/Registry.h"

namespace outpost {

class BigBanner1 : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace outpost
