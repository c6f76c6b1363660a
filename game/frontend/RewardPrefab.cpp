/*
 * Switches two objects against each other by one stored number, read only on enabling, so a later
 * change to it shows at the next enabling.
 */
#include "game/frontend/RewardPrefab.h"

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/store/SettingsStore.h"

namespace outpost {

void RewardPrefab::OnEnable() {
  const bool second = GetEngine().Store().GetInt("DailyRewardID") != 0;
  if (Entity* e = prefab1.get()) e->SetActive(!second);
  if (Entity* e = prefab2.get()) e->SetActive(second);
}

void RewardPrefab::Reflect(ClassBuilder<RewardPrefab>& c) {
  c.Field("prefab1", &RewardPrefab::prefab1);
  c.Field("prefab2", &RewardPrefab::prefab2);
}

}  // namespace outpost
