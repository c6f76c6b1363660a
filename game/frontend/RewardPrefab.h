#pragma once
// Shows one of two reward displays whenever it is enabled: prefab2 when "DailyRewardID" is
// nonzero, else prefab1.
#include "platform/core/Registry.h"

namespace outpost {

class RewardPrefab : public Component {
 public:
  void OnEnable() override;

  Ref<Entity> prefab1;  // the first reward display
  Ref<Entity> prefab2;  // the second

  static void Reflect(ClassBuilder<RewardPrefab>& c);
};

}  // namespace outpost
