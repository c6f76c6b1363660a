#include "game/GameClasses.h"

#include "game/armoury/BannerCustomSmall.h"
#include "game/armoury/BigBanner1.h"
#include "game/armoury/BigBanner2.h"
#include "game/armoury/InventoryHandler.h"
#include "game/armoury/InventoryManager.h"
#include "game/armoury/PlayerSelcetion.h"
#include "game/armoury/RewardedVideoOffer.h"
#include "game/core/GameplayStatistic.h"
#include "game/core/UserStatsHolder.h"
#include "game/frontend/BonusReward.h"
#include "game/frontend/DailyRewardCalendar.h"
#include "game/frontend/RewardPrefab.h"
#include "platform/PlatformClasses.h"
#include "platform/core/Registry.h"

namespace outpost {

void RegisterGameClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterPlatformClasses();
  auto& r = Registry::Get();

  // Player data
  r.Add<GameplayStatistic>("GameplayStatistic");
  r.Add<UserStatsHolder>("UserStatsHolder");

  // Armoury: shop, loadout, characters, rewarded videos, banners; daily rewards
  r.Add<InventoryHandler>("InventoryHandler");
  r.Add<InventoryManager>("InventoryManager");
  r.Add<PlayerSelcetion>("PlayerSelcetion");
  r.Add<RewardedVideoOffer>("RewardedVideoOffer");
  r.Add<BannerCustomSmall>("BannerCustomSmall");
  r.Add<BigBanner1>("BigBanner1");
  r.Add<BigBanner2>("BigBanner2");
  r.Add<BonusReward>("BonusReward");
  r.Add<RewardPrefab>("RewardPrefab");
  r.Add<DailyRewardCalendar>("DailyRewardCalendar");
}

}  // namespace outpost
