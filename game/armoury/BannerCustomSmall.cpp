#include "game/armoury/BannerCustomSmall.h"

#include "platform/services/AdsService.h"

namespace outpost {

void BannerCustomSmall::OnEnable() {
  if (AdsService::Instance.IsLive()) AdsService::Instance->ShowSmallBanner();
}

void BannerCustomSmall::OnDisable() {
  if (AdsService::Instance.IsLive()) AdsService::Instance->HideSmallBanner();
}

}  // namespace outpost
