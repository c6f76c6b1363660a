/*
 * Ties the small banner to this component's enabled state, leaving the ad service alone unless it
 * is live.
 */
#include "game/armoury/BannerCustomSmall.h"

#include "platform/services/AdsService.h"

namespace outpost {

void BannerCustomSmall::OnEnable() {
  if (AdsService::Instance.IsLive(GetEngine())) AdsService::Instance.Get(GetEngine())->ShowSmallBanner();
}

void BannerCustomSmall::OnDisable() {
  if (AdsService::Instance.IsLive(GetEngine())) AdsService::Instance.Get(GetEngine())->HideSmallBanner();
}

}  // namespace outpost
